// The placeholder scan: works through a text from its first "$", hands each
// placeholder to a reader that analyses and evaluates it, and writes what the
// reader made of it in its place. A value that holds a "$" is read again from
// its start. The guards live here too: a value that keeps producing
// placeholders ends as one faulty placeholder (re-reading depth and a budget
// of re-read text), and a scan started from inside an evaluated expression of
// a scan of the same kind stops past a fixed nesting depth.
//
// The scan keeps the finished part of the text apart and rewrites only the
// front of the rest, and its searches remember their answers, so that it is
// linear in the text and the number of placeholders, with the same result as
// replacing pass by pass. Used by the placeholder replacement and the form
// layout.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "docgen/placeholders/zerlegung.h"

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
std::string abtasten(std::string_view text, std::initializer_list<std::string_view> muster,
                     Leser& leser);

// Scans started from inside an evaluated expression of a scan of the same
// kind, counted in `tiefe` (one counter per kind): past kMaxVerschachtelung
// the scan is not to run, and its caller returns the text as it is.
class Verschachtelung {
 public:
  static constexpr int kMaxVerschachtelung = 32;

  explicit Verschachtelung(int& tiefe) : tiefe_(tiefe) { ++tiefe_; }
  ~Verschachtelung() { --tiefe_; }
  Verschachtelung(const Verschachtelung&) = delete;
  Verschachtelung& operator=(const Verschachtelung&) = delete;

  bool zu_tief() const { return tiefe_ > kMaxVerschachtelung; }

 private:
  int& tiefe_;
};

}  // namespace docgen::placeholders
