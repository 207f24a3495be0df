// The analysis of one placeholder: where its expression text lies, how many
// characters of the template it replaces, and whether it stands in a column.
// Shared by the replacement and by the pass-by-pass replacement that tests
// check it against.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "docgen/placeholders/vorlage.h"

namespace docgen::placeholders {

// Finds `muster` at or after `ab` in the text under analysis; npos when absent.
using Finder = std::function<std::size_t(std::string_view muster, std::size_t ab)>;

struct Zerlegung {
  std::string ausdruck;  // the expression text to check and evaluate
  std::size_t laenge{};  // characters replaced, counted from the "$" (at least 1)
  bool spalte = false;   // column mode: the value keeps the placeholder's width
  bool block = false;    // the expression holds a code block to run first
};

// Analyses the placeholder whose "$" stands at index `p` of `text`. The finder
// answers searches in `text` (it may answer from a cache); the function itself
// only reads `text` around `p`.
Zerlegung zerlege(std::string_view text, std::size_t p, const Finder& finde);

// The value of an analysed placeholder, or what is wrong with it.
struct Wert {
  bool fehler = false;
  std::string text;                      // the value text
  std::string grund;                     // a faulty placeholder: the cause the type check gave
  std::string ausdruck;                  // a faulty placeholder: the expression as checked
  Befundart art = Befundart::Sonstiges;  // and the kind of that cause
};

// The value text of an analysed placeholder (type check, IIF, evaluation and
// formatting), with the expression text held in the run variable `cVariable`
// which must be visible. An expression that fails the type check is faulty
// and never evaluated; nothing is shown here.
Wert wert(const Zerlegung& z);

// A placeholder whose own end is missing: its expression, which the grammar
// lets run up to `ausdruck_bis` (the first ") ", or the end of the text when
// `hat_ende` is false), runs into the next placeholder (a "$(" after a blank,
// tab or line break) or has no ") " at all. `grund` says whether its ")" (the
// one that closes its "(") or the blank after it is missing, and `ende` is
// where it ends by itself: after that ")", or at the end of its line or
// before the next placeholder, without the blanks in front of them. When the text the grammar
// replaces (up to `ersetzt_bis`) would swallow the next placeholder, `bis` is
// `ende` (`geschnitten`), so that the next one is read on its own; else `bis`
// is `ersetzt_bis`. nullopt when its end is in order or the "$" at `p`
// begins no "$(".
struct FehlendesEnde {
  std::size_t bis = 0;
  std::size_t ende = 0;
  std::string grund;  // of the kind Befundart::Ende
  bool geschnitten = false;
};
std::optional<FehlendesEnde> fehlendes_ende(std::string_view text, std::size_t p,
                                            std::size_t ausdruck_bis, bool hat_ende,
                                            std::size_t ersetzt_bis);

// One placeholder of the replacement: its value, or the faulty placeholder's
// cause and the expression its message names; `bis` is where the text it
// replaces ends. Sets the run variable `cVariable`, which must be visible.
struct Ersatz {
  bool fehler = false;
  std::string text;      // the value
  std::string ausdruck;  // named in the message of a faulty placeholder
  std::string grund;
  Befundart art = Befundart::Sonstiges;  // the kind of `grund`
  std::size_t bis = 0;
  std::string analysiert;  // the expression text as the analysis cut it
};
Ersatz ersetze_platzhalter(std::string_view text, std::size_t p, const Finder& finde);

// The value text of the expression held in `cVariable` once it has passed the
// type check: the field format of a numeric field, then the value by its type
// (text trimmed, numbers in their field's or the expression's width, dates,
// "D" + days), in running-text mode or padded to `laenge` in column mode.
std::string getypter_wert(bool spalte, std::size_t laenge);

// The text that stands for a faulty placeholder.
inline constexpr std::string_view kFehlerText = "X X X X X";

// Values that hold placeholders are read again, but not without end: a value
// that leads back to itself (a variable holding its own placeholder) would
// never finish. A value produced at this depth of re-reading, or one that
// would take the text written again beyond the budget, counts as faulty (one
// message per call).
inline constexpr int kMaxTiefe = 16;
inline std::size_t budget_fuer(std::size_t laenge) { return (std::size_t{1} << 20) + 16 * laenge; }

}  // namespace docgen::placeholders
