// The values every form generator works out before it writes anything: the
// form name, the case folder and the dated file names. (The parameters and
// their defaults are layout::Dokumentparameter.)
//
//   DokumentNamen n = dokument_namen(cDatver, fallnummer_text(1001), "Antrag",
//                                    "11.12.2026", ".html");
//   // n.ordner  = cDatver + "Scans\Dokumente\001001\Antrag"
//   // n.datei   = n.ordner + "\Antrag_001001_11.12.2026.html"
//   // n.datei_ur = n.ordner + "\Antrag_001001_*.html"
//
// All texts are code page 850.
#pragma once

#include <string>
#include <string_view>

namespace docgen::forms {

// cFile without its first `endung`, and then without its first two characters
// (the forms folder letter and the backslash) when a backslash is left. With
// `gross_suchen` the ending is searched in the upper-cased name (".ODT").
std::string formname(std::string_view cFile, std::string_view endung, bool gross_suchen);

// The case number as six digits with leading zeros.
std::string fallnummer_text(double auftrnr);

struct DokumentNamen {
  std::string ordner;    // the case folder
  std::string datei;     // the dated document
  std::string pdf;       // its PDF
  std::string datei_ur;  // the document's name with "*" for the date
  std::string pdf_ur;    // the PDF's name with "*" for the date
};
DokumentNamen dokument_namen(std::string_view cDatver, std::string_view fallnummer,
                             std::string_view formname, std::string_view datum,
                             std::string_view endung);
// The names of another day: "*" of the pattern names replaced by `datum`.
void auf_tag_setzen(DokumentNamen& n, std::string_view datum);
// The date text of a dated document name: the ten characters after its last "_".
std::string datum_aus_name(std::string_view name);

// A length in centimetres with two decimals ("0.89").
std::string cm_text(double zentimeter);

// The data folder (host variable cDatver), "" when it is not set.
std::string datver();
// The host's line break text (CRLF), CR LF when it is not set.
std::string zeilenumbruch();

// Today's date text from the clock in force ("dd.mm.yyyy").
std::string heute_text();

}  // namespace docgen::forms
