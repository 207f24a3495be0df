// HTML_Form_1 and HTML_Form_01: the form document as HTML in the case folder,
// then the delivery.
#include "docgen/fall/geloescht.h"
#include "docgen/fall/notiz.h"
#include "docgen/forms/dokumenttext.h"
#include "docgen/forms/form_gemeinsam.h"
#include "docgen/forms/form_werte.h"
#include "docgen/forms/formlauf.h"
#include "docgen/forms/formulare.h"
#include "docgen/forms/vorhandene.h"
#include "docgen/forms/zustellung.h"
#include "docgen/layout/masse.h"
#include "docgen/office/umwandlung.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace docgen {
namespace forms {
namespace {

using plat::rt::Value;

// The ready PDF form: shown as it is, then noted.
bool fertiges_pdf(const std::string& pdf, const std::string& notiz_bez) {
  plat::rt::setze_variable("cFilepdf", Value(pdf));
  if (office::zeige_mit_adobe(pdf) != office::Anzeige::Gezeigt) return false;
  fall::notiz_eintragen(notiz_bez);
  return true;
}

std::string ersetze_erstes(std::string s, char was, char durch) {
  if (const std::size_t p = s.find(was); p != std::string::npos) s[p] = durch;
  return s;
}

// The values of the document's skeleton around the body.
SkelettWerte skelett_werte(const std::string& name, const Seitengroesse& groesse,
                           const std::string& bildpfad, const layout::Dokumentparameter& p) {
  SkelettWerte w;
  w.formname = name;
  w.buero = plat::rt::variablen_text("cBuero");
  w.breite = groesse.breite;
  w.hoehe = groesse.hoehe;
  w.cFormSeite = p.cFormSeite;
  w.cFont = p.cFont;
  w.cFSize = p.cFSize;
  w.cZeileCM = p.cZeileCM;
  w.zeile_mm = layout::zeilenhoehe_mm(p.cZeileCM, p.cFSize);
  w.bildpfad = bildpfad;
  w.cMail_Adr = p.cMail_Adr;
  w.cMail_Betr = p.cMail_Betr;
  return w;
}

// The document in Windows-1252, written beside the file `datei` and renamed
// onto it: the file is complete when this returns, so no pause is needed
// before LibreOffice reads it. nullopt after a message when a character has
// no Windows-1252 form or the file cannot be written.
std::optional<std::string> schreibe_html(const std::string& datei, const std::string& text850) {
  std::string text;
  try {
    text = plat::text::cp850_to_cp1252(text850);
  } catch (const plat::text::ConversionError& f) {
    plat::ui::benutzer().meldung(
        "Das Formular " + datei + plat::text::cp850(" enthält das Zeichen \"") +
        text850.substr(f.position(), 1) +
        "\", das es in Windows-1252 nicht gibt. Es wurde nicht geschrieben.");
    return std::nullopt;
  }
  if (!plat::ui::gelungen(plat::files::schreibe_datei_atomar(datei, text))) return std::nullopt;
  return text;
}

}  // namespace

bool html_form(FormVariante variante, const layout::Dokumentparameter& p) {
  if (!plat::ui::gelungen(fall::nicht_geloescht())) return false;
  const std::string cDatver = datver();
  const std::string name = formname(p.cFile, ".txt", false);
  DokumentNamen n = dokument_namen(cDatver, fallnummer(), name, heute_text(), ".html");

  plat::Ergebnis<std::string> viewer = lies_text_1252(cDatver + "PdfProgLinks.txt");
  if (!viewer && viewer.art() != plat::FehlerArt::Fehlt) {
    plat::ui::benutzer().meldung(viewer.meldung());
    return false;
  }
  const std::string viewerliste = viewer ? std::move(viewer).wert() : std::string();

  plat::rt::Rahmen lauf;
  Dokumentvariablen namen = erzeuge_dokumentvariablen(lauf, n, "html", p.cMail_Betr);
  lauf.erzeuge("cPPLinks", Value(viewerliste));
  const plat::Ergebnis<std::string> body = mail_body(p.cFormular);
  if (!plat::ui::gelungen(body) || !plat::ui::gelungen(lege_fallordner_an(n.ordner))) return false;

  const std::string formular = ersetze_erstes(p.cFormular, '\\', '/');
  const Seitengroesse groesse = FormSize(formular);
  const std::string bildpfad = "../../../../" + formular;

  if (gross850(bildpfad).find("ORIGINAL.PDF") != std::string::npos)
    return fertiges_pdf(bildpfad.substr(12), p.cNotiz_Bez);

  const plat::Erfolg weiter = vorhandene_html(n);
  namen.setze(n);
  // A refused overwrite ends the run without a word; a held file is said.
  if (!weiter && weiter.art() != plat::FehlerArt::Abgebrochen)
    plat::ui::benutzer().meldung(weiter.meldung());
  if (!weiter || !plat::ui::gelungen(pdf_frei(n.pdf))) return false;

  const std::optional<std::string> text = schreibe_html(
      n.datei, dokumenttext(variante, skelett_werte(name, groesse, bildpfad, p), p.cContainer));
  if (!text) return false;

  Sendung s = sendung(n, p, *body);
  s.dokumenttext = *text;
  s.viewerliste = viewerliste;
  return stelle_zu(variante == FormVariante::Form1 ? spalte_html_form() : spalte_html_form_01(), s);
}

}  // namespace forms
}  // namespace docgen
