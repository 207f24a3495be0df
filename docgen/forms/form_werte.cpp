/*
 * Works out the names and texts the form generators share: the form name from the file value, the
 * zero-padded case number, the case folder, and dated file names with "*" patterns that
 * auf_tag_setzen turns into another day's names. It also reads the date back from a name, plus
 * host variables and today's date.
 */
#include "docgen/forms/form_werte.h"

#include "docgen/placeholders/texthilfen.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/text/ersetzen.h"
#include "platform/text/zahl.h"

namespace docgen::forms {
std::string formname(std::string_view cFile, std::string_view endung, bool gross_suchen) {
  std::string name(cFile);
  const std::string suche_in = gross_suchen ? gross850(name) : name;
  const std::size_t p = suche_in.find(endung);
  if (p == std::string::npos) return name;
  name.erase(p, endung.size());
  // "F\Antrag.txt" loses ".txt" and then "F\", leaving "Antrag". When the ending is not found, the
  // name returns earlier, unchanged.
  if (name.find('\\') != std::string::npos) name.erase(0, std::min<std::size_t>(2, name.size()));
  return name;
}

std::string fallnummer_text(double auftrnr) {
  // Width 6 with no decimals, with spaces turned into zeros: 123 gives "   123", then "000123".
  // For -5, "    -5" becomes "0000-5", then "-00005".
  std::string s = plat::text::str(auftrnr, 6, 0);
  for (char& c : s)
    if (c == ' ') c = '0';
  // A negative number keeps its sign in front of the zeros.
  if (const std::size_t m = s.find('-'); m != std::string::npos && m > 0) {
    s[m] = '0';
    s[0] = '-';
  }
  return s;
}

DokumentNamen dokument_namen(std::string_view cDatver, std::string_view fallnummer,
                             std::string_view formname, std::string_view datum,
                             std::string_view endung) {
  DokumentNamen n;
  n.ordner = std::string(cDatver) + "Scans\\Dokumente\\" + std::string(fallnummer) + "\\" +
             std::string(formname);
  const std::string stamm =
      n.ordner + "\\" + std::string(formname) + "_" + std::string(fallnummer) + "_";
  // "*" marks where the date goes, so auf_tag_setzen can rebuild datei and pdf for any day.
  n.datei_ur = stamm + "*" + std::string(endung);
  n.pdf_ur = stamm + "*.pdf";
  n.datei = stamm + std::string(datum) + std::string(endung);
  n.pdf = stamm + std::string(datum) + ".pdf";
  return n;
}

void auf_tag_setzen(DokumentNamen& n, std::string_view datum) {
  // Needs the pattern names that dokument_namen filled in; on an empty pattern the result is
  // empty.
  n.datei = plat::text::alle_ersetzt(n.datei_ur, "*", datum);
  n.pdf = plat::text::alle_ersetzt(n.pdf_ur, "*", datum);
}

std::string datum_aus_name(std::string_view name) {
  // The last "_" is used so that underscores in the form name do not matter. Without one, the
  // first ten characters are returned.
  const std::size_t p = name.rfind('_');
  if (p == std::string_view::npos) return std::string(name.substr(0, 10));
  return std::string(name.substr(p + 1, 10));
}

// Two decimals with no padding: 0.889 gives "0.89".
std::string cm_text(double zentimeter) { return plat::text::zahl_ohne_breite(zentimeter, 2); }

std::string datver() { return plat::rt::variablen_text("cDatver"); }

std::string zeilenumbruch() { return plat::rt::variablen_text("CRLF", "\r\n"); }

std::string heute_text() { return plat::process::heute().dtoc(true); }

}  // namespace docgen::forms
