// HTML_Form_1 and HTML_Form_01: the form document as HTML in the case folder,
// then the delivery.
#include "docgen/fall/geloescht.h"
#include "docgen/fall/notiz.h"
#include "docgen/forms/dokumenttext.h"
#include "docgen/forms/form_gemeinsam.h"
#include "docgen/forms/form_werte.h"
#include "docgen/forms/formulare.h"
#include "docgen/forms/vorhandene.h"
#include "docgen/forms/zustellung.h"
#include "docgen/layout/masse.h"
#include "docgen/office/umwandlung.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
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
  lauf.erzeuge("cAuftrOrdner", Value(n.ordner));
  Value& cFilehtml = lauf.erzeuge("cFilehtml", Value(n.datei));
  Value& cFilepdf = lauf.erzeuge("cFilepdf", Value(n.pdf));
  lauf.erzeuge("cFilehtmlur", Value(n.datei_ur));
  lauf.erzeuge("cFilepdfur", Value(n.pdf_ur));
  lauf.erzeuge("cPPLinks", Value(viewerliste));
  lauf.erzeuge("cBetreff", Value(p.cMail_Betr));
  const plat::Ergebnis<std::string> body = mail_body(p.cFormular);
  if (!plat::ui::gelungen(body) || !plat::ui::gelungen(lege_fallordner_an(n.ordner))) return false;

  const std::string formular = ersetze_erstes(p.cFormular, '\\', '/');
  const Seitengroesse groesse = FormSize(formular);
  const std::string bildpfad = "../../../../" + formular;

  if (gross850(bildpfad).find("ORIGINAL.PDF") != std::string::npos)
    return fertiges_pdf(bildpfad.substr(12), p.cNotiz_Bez);

  const plat::Erfolg weiter = vorhandene_html(n);
  cFilehtml = Value(n.datei);
  cFilepdf = Value(n.pdf);
  // A refused overwrite ends the run without a word; a held file is said.
  if (!weiter && weiter.art() != plat::FehlerArt::Abgebrochen)
    plat::ui::benutzer().meldung(weiter.meldung());
  if (!weiter || !plat::ui::gelungen(pdf_frei(n.pdf))) return false;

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
  const std::string text850 = dokumenttext(variante, w, p.cContainer);
  std::string text;
  try {
    text = plat::text::cp850_to_cp1252(text850);
  } catch (const plat::text::ConversionError& f) {
    plat::ui::benutzer().meldung(
        "Das Formular " + n.datei + " enth\x84lt das Zeichen \"" + text850.substr(f.position(), 1) +
        "\", das es in Windows-1252 nicht gibt. Es wurde nicht geschrieben.");
    return false;
  }
  // Written beside the file and renamed onto it: the file is complete when
  // this returns, so no pause is needed before LibreOffice reads it.
  if (!plat::ui::gelungen(plat::files::schreibe_datei_atomar(n.datei, text))) return false;

  Sendung s;
  s.ordner = n.ordner;
  s.dokument = n.datei;
  s.pdf = n.pdf;
  s.dokumenttext = text;
  s.viewerliste = viewerliste;
  s.mail_adr = p.cMail_Adr;
  s.mail_betr = p.cMail_Betr;
  s.mail_body = *body;
  s.notiz_bez = p.cNotiz_Bez;
  s.mailprogramm = office::mail_programm();
  return stelle_zu(variante == FormVariante::Form1 ? spalte_html_form() : spalte_html_form_01(), s);
}

}  // namespace forms
}  // namespace docgen
