// The form generators: the HTML fill-in form (and its older variant 01) and
// the ODT form write the form document for the selected case into the case's
// document folder under a dated name, then deliver it (convert, show, mail,
// note). They return true after a complete run and false after an early stop.
//
// They take their parameters typed (layout::Dokumentparameter); the public
// functions with the system's signatures, HTML_Form_1, HTML_Form_01 and
// ODT_Form_1, bind their values to it (docgen/funktionen/formularfunktionen.h). Host
// variables read: cDatver, cBuero, CRLF; the case record in work area 1
// (auftrnr, notiz).
#pragma once

#include <string>

#include "docgen/forms/dokumenttext.h"
#include "docgen/layout/dokumentparameter.h"

namespace docgen {

namespace forms {

// HTML_Form_1 (Form1) or HTML_Form_01 (Form01).
bool html_form(FormVariante variante, const layout::Dokumentparameter& p);

// ODT_Form_1: the template p.cFile ("F\Sterbefall.odt", below "C:\DERA" or
// else the data folder) is copied into the case folder and opened in Writer,
// or converted to PDF and shown with Ctrl held.
bool odt_form(const layout::Dokumentparameter& p);

}  // namespace forms

// The short form of a path. The host's file systems have no short names: an
// existing path is its own short form; a path that does not exist gives "".
std::string Lfn2Sfn(const std::string& cLfn);

}  // namespace docgen
