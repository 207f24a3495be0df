// The form generators that the host and the individual-text drivers call:
// the HTML fill-in form (and its older variant 01) and the ODT form write the
// form document for the selected case into the case's document folder under
// a dated name, then deliver it (convert, show, mail, note). They return true
// after a complete run and false after an early stop.
//
// The eleven parameters are those of HTML_Form_1; a left-out one takes its
// default. cOrdner is not read. Host variables read: cDatver, cBuero, CRLF;
// the case record in work area 1 (auftrnr, notiz).
#pragma once

#include <string>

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

// The template cFile ("F\Sterbefall.odt", below "C:\DERA" or else the data
// folder) is copied into the case folder and opened in Writer, or converted
// to PDF and shown with Ctrl held.
bool ODT_Form_1(const Value& cContainer = {}, const Value& cFormular = {}, const Value& cFont = {},
                const Value& cFSize = {}, const Value& cFormSeite = {}, const Value& cZeileCM = {},
                const Value& cNotiz_Bez = {}, const Value& cOrdner = {}, const Value& cFile = {},
                const Value& cMail_Adr = {}, const Value& cMail_Betr = {});

// The short form of a path. The host's file systems have no short names: an
// existing path is its own short form; a path that does not exist gives "".
std::string Lfn2Sfn(const std::string& cLfn);

}  // namespace docgen
