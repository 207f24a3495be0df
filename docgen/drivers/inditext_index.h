// The document index of a folder and what the individual-text drivers read
// from it: the index lines, the fields of the chosen line with their
// defaults, the check that a line stays inside the data folder, the analysis
// of a template's first placeholder and the table of the six offices.
//
// An index line is a list of fields separated by commas, without quoting:
//   template, background, font family, font size, page margins, line height,
//   note label, mail recipient, mail subject
// e.g. «Grabantrag.txt,Grabantrag1.png,Arial,11pt,0cm,0.49cm,Antrag,FH001,Antrag»
// Texts handed in and out are code page 850 unless a function says otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docgen/layout/dokumentparameter.h"
#include "platform/text/programmtext.h"

namespace docgen::drivers {

// Lines of an index file as they stand in it: split at line ends, a line
// longer than 200 characters continued as a further line of at most 200,
// trailing blanks removed. The text is not converted.
std::vector<std::string> index_zeilen(std::string_view text);

// The fields of one index line, the first two already prefixed with the
// document folder cFAV, the others as written or their defaults.
struct IndexEintrag {
  std::string cFile;
  std::string cFormular;
  std::string cFont = "\"Consolas\", monospace";
  std::string cFSize = "12pt";
  std::string cFormSeite = "1cm 1cm 1cm 2cm";
  std::string cZeileCM = "0.49cm";
  std::string cNotiz_Bez;
  std::string cMail_Adr = layout::kMailVonHand;
  std::string cMail_Betr = plat::text::cp850("Formular für Sterbefall");
};

// Splits the line at every comma; a field that is there (also an empty one
// between two commas) replaces the default, a last field after the last comma
// only when it is not empty.
IndexEintrag zerlege_zeile(std::string_view zeile, std::string_view cFAV);

// The first of template and background that would lead out of the data
// folder (an absolute path, a drive, a "..", a name with a colon); nullopt
// when both stay inside.
std::optional<std::string> fuehrt_hinaus(const IndexEintrag& e);

// The first placeholder of a template: the text from the "(" after the first
// "$" through the ")" of the first ") " after it. When it holds a comma and is
// longer than five characters, it ends in a list of position numbers; then
// `cVariable` is the expression before that list and `positionen` the count
// of its numbers. «$('',120,45) » gives "''" and 2.
struct ErsterPlatzhalter {
  std::string cVariable;
  int positionen = 0;
};
ErsterPlatzhalter erster_platzhalter(std::string_view vorlage);

// The office that the program whose name holds "VOZU" works for: the first of
// six offices whose system code equals cSystem or whose city occurs in `orte`
// (the host text za05x + za05).
struct Buero {
  std::string cBuero;
  std::string cRufnummer;
};
std::optional<Buero> buero_aus_stadttabelle(std::string_view cSystem, std::string_view orte);

}  // namespace docgen::drivers
