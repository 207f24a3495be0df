// The expression language of templates: type check, evaluation, code blocks,
// and "&name" substitution in texts. Expression texts are code page 850.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expr/fehler.h"
#include "platform/runtime/value.h"

namespace plat::expr {

// "U" when a name in `text` is undefined, "UE" when it is no valid expression
// (or finding its value fails), otherwise the type letter of its value
// ("C", "M" for memo fields, "N", "D", "L", "A", "O", "B"). Never throws.
[[nodiscard]] std::string typ_pruefen(std::string_view text) noexcept;

// typ_pruefen with its cause: for "U" the name that is missing ("Feld nicht
// vorhanden: 1->nmae", "Variable nicht vorhanden: cX", "Funktion nicht
// vorhanden: F"), for "UE" the syntax error with its column or the error the
// evaluation met; empty for a valid expression. `art` tells these apart when
// there is a `grund`. Never throws.
struct Typpruefung {
  std::string typ;
  std::string grund;
  Ausdrucksfehler art = Ausdrucksfehler::Auswertung;
};
[[nodiscard]] Typpruefung typ_pruefen_begruendet(std::string_view text) noexcept;

// Checks `text` without evaluating it: its syntax, and that every variable is
// visible (or in `bekannt`, upper case), every field of a work area open and
// every function registered. Variables the text assigns or hands on by
// reference ("@cFS") are added to `bekannt`, so that a later text may use
// them. Returns the causes in the words of typ_pruefen_begruendet; empty when
// all is well. A name built at run time ("&name", "(ausdruck)->feld") is not
// checked.
[[nodiscard]] std::vector<std::string> namen_pruefen(std::string_view text,
                                                     std::set<std::string>& bekannt);

// Evaluates `text` anew (functions named in it run again). An error while
// evaluating (a syntax error included) goes to the platform's error handling
// (fehler.h) and throws AuswertungAbbruch, which ends the current host call
// with its neutral value. Parsed texts are cached, so evaluating the same text
// again costs no parse.
rt::Value auswerten(std::string_view text);

// Compiles "{|a, b| expr, expr}" into a code block value. Calling the block
// (its `call`) evaluates its expressions with the parameters as variables and
// gives the value of the last; an error inside goes to the error handling as
// for auswerten.
rt::Value block_kompilieren(std::string_view text);

// Calls a code block value with arguments (the EVAL function).
rt::Value block_ausfuehren(const rt::Value& block, const std::vector<rt::Value>& args = {});

// "" when `text` is a valid expression, else the cause with the column, as
// "Syntaxfehler an Spalte 7: ...".
[[nodiscard]] std::string syntax_pruefen(std::string_view text);

// Replaces "&name" by the text value of the named variable. The name ends at
// the first character that cannot belong to a name; "&name" stays as written
// when no such variable is visible or its value is not text.
std::string namen_ersetzen(std::string_view text);

}  // namespace plat::expr
