// The form generators with the system's signatures, as templates and the host
// call them by name: eleven values, each of which may be left out. Their
// values are bound to the typed parameters of the generators
// (layout::Dokumentparameter, docgen/forms/formulare.h): a left-out value takes
// the parameter's default, a number its text. cOrdner is not read.
#pragma once

#include <array>

#include "docgen/layout/dokumentparameter.h"
#include "platform/runtime/value.h"

namespace docgen {

using plat::rt::Value;

bool HTML_Form_1(const Value& cContainer = {}, const Value& cFormular = {}, const Value& cFont = {},
                 const Value& cFSize = {}, const Value& cFormSeite = {}, const Value& cZeileCM = {},
                 const Value& cNotiz_Bez = {}, const Value& cOrdner = {}, const Value& cFile = {},
                 const Value& cMail_Adr = {}, const Value& cMail_Betr = {});

bool HTML_Form_01(const Value& cContainer = {}, const Value& cFormular = {},
                  const Value& cFont = {}, const Value& cFSize = {}, const Value& cFormSeite = {},
                  const Value& cZeileCM = {}, const Value& cNotiz_Bez = {},
                  const Value& cOrdner = {}, const Value& cFile = {}, const Value& cMail_Adr = {},
                  const Value& cMail_Betr = {});

bool ODT_Form_1(const Value& cContainer = {}, const Value& cFormular = {}, const Value& cFont = {},
                const Value& cFSize = {}, const Value& cFormSeite = {}, const Value& cZeileCM = {},
                const Value& cNotiz_Bez = {}, const Value& cOrdner = {}, const Value& cFile = {},
                const Value& cMail_Adr = {}, const Value& cMail_Betr = {});

// The binding: the eleven values in their order.
using FormArgumente = std::array<const Value*, 11>;
layout::Dokumentparameter form_parameter(const FormArgumente& a);

}  // namespace docgen
