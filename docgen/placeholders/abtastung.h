// The placeholder scan: works through a text from its first "$", hands each
// placeholder to a reader that analyses and evaluates it, and writes what the
// reader made of it in its place. A value that holds a "$" is read again from
// its start. The guards live here too: a value that keeps producing
// placeholders ends as one faulty placeholder (re-reading depth and a budget
// of re-read text), a scan started from inside an evaluated expression of a
// scan of the same kind stops past a fixed nesting depth, and the scans
// nested inside one placeholder of the outermost scan share a budget of
// work, so that a template that calls the replacement or the layout on
// itself ends quickly, as one faulty placeholder.
//
// The scan reports every faulty placeholder: the message box "Fehler bei der
// Variablen:" + its expression, and, when the caller names the template
// (Vorlage), where it stands and what is wrong.
//
// The scan keeps the finished part of the text apart and rewrites only the
// front of the rest, and its searches remember their answers, so that it is
// linear in the text and the number of placeholders, with the same result as
// replacing pass by pass. Used by the placeholder replacement and the form
// layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "docgen/placeholders/vorlage.h"
#include "docgen/placeholders/zerlegung.h"
#include "platform/runtime/funktionen.h"

namespace docgen::placeholders {

// What a reader made of one placeholder.
struct Ausgang {
  enum Art {
    kWert,    // its value takes its place (read again when it holds a "$")
    kFehler,  // a faulty placeholder: "X X X X X" takes its place
    kWeg,     // it goes without a trace
  };
  Art art = kWeg;
  std::size_t bis = 0;  // where the placeholder ends in the scanned text
  std::string text;     // the value (kWert)
  // kFehler: the expression the message names, and what is wrong with it.
  std::string ausdruck;
  std::string grund;
  Befundart grundart = Befundart::Sonstiges;  // the kind of `grund`
};

// The caller's side of a scan.
class Leser {
 public:
  virtual ~Leser() = default;

  // Analyses and evaluates the placeholder whose "$" stands at index `p` of
  // `text`. `finde` answers searches in `text` (from a cache for the patterns
  // the scan was given); the text changes between calls.
  virtual Ausgang lies(const std::string& text, std::size_t p, const Finder& finde) = 0;

  // A value the scan takes (it was not found faulty), before it goes into
  // the text.
  virtual void angenommen(const std::string& /*wert*/) {}

  // The expression named in the message for a value that keeps producing
  // placeholders (asked right after `lies`).
  virtual std::string fehlername() = 0;
};

// Returns `text` with every placeholder replaced by what `leser` made of it.
// `muster` are the patterns the reader searches for (besides "$"), answered
// from remembering searches. A value that holds a "$" at re-reading depth
// kMaxTiefe, or one that would take the re-read text beyond budget_fuer(the
// text's size), counts as faulty: the message box "Fehler bei der
// Variablen:" + the reader's fehlername() (once per scan) and "X X X X X".
// With `vorlage` (the template that `text` is), every message also says
// where the placeholder stands and what is wrong, and the finding is recorded
// there; placeholders inside re-read values are placed at the placeholder of
// the template whose value they came from.
// With `daten`, `text` itself is data (a template function handed it over):
// its own placeholders are read as data too.
std::string abtasten(std::string_view text, std::initializer_list<std::string_view> muster,
                     Leser& leser, Vorlage* vorlage = nullptr, bool daten = false);

// Shows the message for a faulty placeholder ("Fehler bei der Variablen:" +
// `ausdruck`), unless `zeigen` is false, and with `vorlage` records the
// finding at index `stelle` of its text and says there where it stands and
// what is wrong (`grund`, of the kind `art`); without one the message says
// what is wrong only when `grund_immer` is set.
void melde_fehler(const std::string& ausdruck, const std::string& grund, Vorlage* vorlage,
                  std::size_t stelle, bool zeigen = true, bool grund_immer = false,
                  Befundart art = Befundart::Sonstiges);

// A placeholder that came out of a value (a field, a variable, a function's
// result: re-reading depth above 0) is read as data: its functions may
// compute, but a function that writes or starts a program refuses
// (plat::rt::NurLesen). What was refused while such a placeholder was read.
struct Verweigert {
  std::string funktion;
  std::string grund;
};

// Runs `lies` (reading the placeholder) under NurLesen when `aus_daten` and no
// outer read already holds the guard; then a refusal is caught and returned,
// whether the type check swallowed it or a code block let it through.
// Otherwise `lies` runs as it is and nothing is returned.
template <class F>
std::optional<Verweigert> lies_als_daten(bool aus_daten, F&& lies) {
  if (!aus_daten || plat::rt::nur_lesen()) {
    lies();
    return std::nullopt;
  }
  const plat::rt::NurLesen nur_lesen;
  const std::uint64_t vorher = plat::rt::schreibverbote();
  try {
    lies();
  } catch (const plat::rt::SchreibVerbot& v) {
    return Verweigert{v.funktion(), v.what()};
  }
  if (plat::rt::schreibverbote() == vorher) return std::nullopt;
  const plat::rt::SchreibVerbot v(plat::rt::letztes_schreibverbot());
  return Verweigert{v.funktion(), v.what()};
}

// Reports a refused placeholder as faulty (melde_fehler, with the cause) and
// appends a line to the error log naming the case (work area 1, field
// auftrnr) and the placeholder's text.
void melde_verweigert(const std::string& ausdruck, const Verweigert& v, Vorlage* vorlage,
                      std::size_t stelle);

// Scans started from inside an evaluated expression of a scan of the same
// kind, counted in `tiefe` (one counter per kind): past kMaxVerschachtelung
// the scan is not to run, and its caller returns the text as it is. A scan
// nested that deep is taken for one that calls itself without end (see
// Abtastlauf).
class Verschachtelung {
 public:
  static constexpr int kMaxVerschachtelung = 32;

  explicit Verschachtelung(int& tiefe) : tiefe_(tiefe) { ++tiefe_; }
  ~Verschachtelung() { --tiefe_; }
  Verschachtelung(const Verschachtelung&) = delete;
  Verschachtelung& operator=(const Verschachtelung&) = delete;

  bool zu_tief() const;

 private:
  int& tiefe_;
};

// One scan of any kind, counted while it runs, and the work of the scans
// nested inside one placeholder of the outermost scan. Those share a budget
// of kLesebudget placeholder reads; when it is spent, or a scan nests past
// kMaxVerschachtelung, the placeholder of the outermost scan has run away:
// the nested scans stop at once (leaving the rest of their text as it is) and
// say nothing more, and the outermost scan reports that placeholder once per
// call as faulty. The pass-by-pass yardstick keeps the same account.
class Abtastlauf {
 public:
  static constexpr std::size_t kLesebudget = 100000;

  Abtastlauf();
  ~Abtastlauf();
  Abtastlauf(const Abtastlauf&) = delete;
  Abtastlauf& operator=(const Abtastlauf&) = delete;

  // The outermost scan, not one started from inside an evaluated expression.
  bool aussen() const { return aussen_; }
  // The outermost scan begins a placeholder: a fresh budget.
  void platzhalter_beginnt();
  // A nested scan is about to read a placeholder: false when it is to stop.
  bool darf_lesen();
  // The current placeholder of the outermost scan has run away.
  static bool durchgegangen();

  // What is wrong with a placeholder that ran away.
  static std::string grund();

 private:
  bool aussen_;
};

}  // namespace docgen::placeholders
