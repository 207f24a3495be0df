/*
 * Shared form steps. fallnummer reads the order number of work area 1's record. lege_fallordner_an
 * makes the case folder through the office command layer. lies_text_1252 converts a file to code
 * page 850 and reports any character that cannot be shown. mail_body reads Body.txt through it and
 * replaces its placeholders.
 */
#include "docgen/forms/form_gemeinsam.h"

#include "docgen/forms/form_werte.h"
#include "docgen/office/aufrufe.h"
#include "docgen/placeholders/platzhalter.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/text/textstelle.h"
#include "platform/text/zahl.h"
#include "platform/ui/benutzer.h"

namespace docgen::forms {

std::string fallnummer() {
  const auto nr = feldwert(1, "auftrnr");
  // A missing or non-numeric auftrnr becomes 0, which gives "000000".
  return fallnummer_text(nr && nr->ist_zahl() ? nr->zahl() : 0);
}

plat::Erfolg lege_fallordner_an(const std::string& ordner) {
  if (!plat::files::ordner_existiert(ordner)) {
    // The command interpreter creates it before the call returns, so the
    // pause that waited for it is not needed.
    office::befehl(office::ordner_anlegen(ordner), true);
  }
  // The folder's existence after the command decides the result; the command's own result is not
  // used.
  if (plat::files::ordner_existiert(ordner)) return {};
  return plat::fehler(plat::FehlerArt::Schreiben,
                      "Der Ordner " + ordner + " kann nicht erzeugt werden!");
}

plat::Ergebnis<std::string> lies_text_1252(const std::string& pfad) {
  const auto roh = plat::files::lies_datei(pfad);
  if (!roh)
    return plat::fehler(plat::FehlerArt::Fehlt, "Die Datei " + pfad + " ist nicht vorhanden.");
  try {
    return plat::text::cp1252_to_cp850(*roh);
  } catch (const plat::text::ConversionError& f) {
    // The failing position is described in the original Windows-1252 bytes, as a place and a
    // character name.
    return plat::fehler(
        plat::FehlerArt::Unlesbar,
        "Die Datei " + pfad + plat::text::cp850(" enthält in ") +
            plat::text::stelle_text(
                plat::text::textstelle(*roh, f.position(), plat::text::CodePage::Cp1252)) +
            " das Zeichen " +
            plat::text::zeichen_name(*roh, f.position(), plat::text::CodePage::Cp1252) +
            ", das das Programm nicht darstellen kann.");
  }
}

plat::Ergebnis<std::string> mail_body(const std::string& cFormular) {
  if (cFormular.empty()) return std::string();
  // The first character of cFormular picks the forms folder: "F\Seite1.png" reads datver() +
  // "F\Body.txt".
  auto text = lies_text_1252(datver() + cFormular.substr(0, 1) + "\\Body.txt");
  // A missing Body.txt gives an empty body, not an error; any other failure is passed on.
  if (!text && text.art() == plat::FehlerArt::Fehlt) return std::string();
  if (!text) return std::move(text).fehler();
  return VariFunkErsatz_1(*text);
}

}  // namespace docgen::forms
