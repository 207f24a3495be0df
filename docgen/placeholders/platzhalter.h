// Placeholder replacement in template texts.
//
// A placeholder is "$(" expression ")" followed by a blank, with the quoted,
// comma, position-suffix, code-block and IIF variants the office's templates
// use. Expressions are evaluated by the platform's expression language against
// the host's work areas and named variables.
#pragma once

#include <string>
#include <string_view>

#include "docgen/placeholders/vorlage.h"
#include "platform/runtime/value.h"

namespace docgen {

// Returns `cString` with every placeholder replaced by the text of its value.
// While a placeholder is evaluated, its expression text is visible to the
// functions it calls as the run variable `cVariable` (they may reassign it).
// An expression that fails the type check gives the message box
// "Fehler bei der Variablen:" + expression and "X X X X X" in the text.
// Runs in time linear in the text and the number of placeholders; ends on
// every input. An error inside an evaluated expression propagates
// (plat::expr::AuswertungAbbruch).
std::string VariFunkErsatz_1(std::string_view cString);

namespace placeholders {

// VariFunkErsatz_1 on the text of the template `vorlage` (null: none named):
// every faulty placeholder is reported with its place in the template and
// what is wrong, and recorded there.
std::string ersetze(std::string_view cString, Vorlage* vorlage = nullptr);

// VariFunkErsatz_1 as templates call it by name: the text handed over is
// data (a field, a variable), so its placeholders are read as data — they
// compute, but nothing in them writes or starts a program.
std::string ersetze_daten(std::string_view cString);

}  // namespace placeholders

// Width and decimals of the table field named by "alias->feld" (or a work-area
// number, with or without one enclosing pair of parentheses) as a two-element
// array; both elements without a value when no such field is open.
plat::rt::Value F_Info(std::string_view cVariable);

}  // namespace docgen
