#include "docgen/drivers/inditext.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "docgen/drivers/auswahlfenster.h"
#include "docgen/drivers/inditext_index.h"
#include "docgen/drivers/laufvariablen.h"
#include "docgen/fall/geloescht.h"
#include "docgen/forms/formulare.h"
#include "docgen/layout/dokumentparameter.h"
#include "docgen/layout/variposition.h"
#include "docgen/letters/html_brief.h"
#include "docgen/office/umwandlung.h"
#include "docgen/office/vorstart.h"
#include "docgen/placeholders/platzhalter.h"
#include "docgen/placeholders/texthilfen.h"
#include "docgen/tables/tabellenfunktionen.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/process/programmname.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/codepage.h"
#include "platform/text/textstelle.h"
#include "platform/ui/benutzer.h"
#include "platform/ui/wahl_tasten.h"

namespace docgen {
namespace {

using plat::rt::Value;
namespace ui = plat::ui;
namespace tx = plat::text;

// How long a run waits, after the user has confirmed the conversion message,
// for the page image that the office suite is still writing: 40 looks half a
// second apart.
constexpr std::chrono::milliseconds kPngBlick{500};
constexpr std::chrono::milliseconds kPngWartezeit = 40 * kPngBlick;

void meldung(const std::string& text) { ui::benutzer().meldung(text); }

bool gross_enthaelt(std::string_view text, std::string_view teil) {
  return gross850(text).find(teil) != std::string::npos;
}

bool gross_endet(std::string_view text, std::string_view endung) {
  const std::string g = gross850(text);
  return g.size() >= endung.size() &&
         g.compare(g.size() - endung.size(), endung.size(), endung) == 0;
}

bool ist_vozu() { return gross_enthaelt(plat::process::programmname(), "VOZU"); }

// The field `name` of the current record of the table in work area `bereich`,
// trimmed; nullopt when no table is open there or it has no such field.
std::optional<std::string> feld_text(std::string_view bereich, std::string_view name) {
  plat::tables::Tabelle* t = tabelle_von(std::string_view(bereich));
  if (!t) return std::nullopt;
  const int pos = t->feld_pos(name);
  if (pos == 0) return std::nullopt;
  const Value v = t->lese(pos);
  return std::string(alltrim(v.ist_text() ? v.text() : als_text(v)));
}

// The mail recipient of the index line: a short key of the address table
// (work area 5) becomes that entry's mail address; in Inditext_1 the name of
// a field of the case (work area 1) becomes the field's value, and cMA names
// the field.
std::string mail_empfaenger(std::string cMail_Adr, bool mit_fallfeld) {
  const bool schluessel = cMail_Adr.find('@') == std::string::npos && cMail_Adr.size() < 6;
  if (schluessel) {
    plat::tables::Tabelle* adressen = tabelle_von(std::string_view("5"));
    if (adressen && !alltrim(cMail_Adr).empty()) {
      const long vorher = adressen->recno();
      if (adressen->suche(cMail_Adr)) {
        if (auto mail = feld_text("5", "email")) cMail_Adr = *mail;
      }
      adressen->gehe_zu(vorher);
    }
    return cMail_Adr;
  }
  if (mit_fallfeld) {
    if (auto wert = feld_text("1", cMail_Adr)) {
      plat::rt::setze_variable("cMA", Value(cMail_Adr));
      return *wert;
    }
  }
  return cMail_Adr;
}

// Alt held: the index and the template open in the text editor (an ODT
// template in Writer) instead of a document being made.
void bearbeiten(const std::string& cDatver, const std::string& index_pfad, const std::string& cFile,
                bool v01) {
  const std::string cComCom = plat::rt::variablen_text("cComCom");
  office::starte(cComCom, office::notepad(index_pfad), true);
  if (v01 || gross_endet(cFile, ".TXT")) {
    office::starte(cComCom, office::notepad(cDatver + cFile), true);
    const std::string vorlage = plat::files::lies_datei(cDatver + cFile).value_or("");
    if (vorlage.find(")\r") != std::string::npos || vorlage.find(")\n") != std::string::npos)
      meldung("Nach den Variablen unbedingt einen Leerschritt einbauen!");
    return;
  }
  // The template's full path, quoted: the office suite runs in the data
  // folder too, but only a full path reaches it as a path on every system.
  office::starte(office::kWriterWartend, "\"" + cDatver + cFile + "\"", false);
}

// The background's name as it stands on disk. The names in the index and the
// converted page image (".PNG") are matched without regard to case, as on
// Windows; the HTML that refers to the image needs the name as it is.
std::string wie_auf_der_platte(const std::string& cDatver, const std::string& cFormular) {
  const std::size_t trenner = cFormular.find_last_of("\\/");
  if (trenner == std::string::npos) return cFormular;
  const std::string name = plat::files::host_pfad(cDatver + cFormular).filename().string();
  try {
    return cFormular.substr(0, trenner + 1) + tx::utf8_to_cp850(name);
  } catch (const tx::ConversionError&) {
    return cFormular;
  }
}

// One kind of background that is turned into a PNG page image once.
struct Umwandlung {
  const char* endung;    // ".PDF"
  const char* original;  // a name holding this is never converted ("ORIGINAL.PDF"); or null
  const char* variable;  // the run variable that names the source ("cFormularPDF")
  std::string_view programm;
};

// Turns the background `cFormular` into a PNG beside it when `u` applies: an
// existing PNG is used, else the office suite converts the source into the
// folder `ziel` (quoted). The user's confirmation of the message is the
// wait; a quick confirmation is followed by a bounded wait for the image.
void umwandeln(std::string& cFormular, const Umwandlung& u, const std::string& cDatver,
               const std::string& ziel) {
  const std::string g = gross850(cFormular);
  const std::size_t stelle = g.find(u.endung);
  if (stelle == std::string::npos) return;
  if (u.original && g.find(u.original) != std::string::npos) return;
  const std::string png =
      cFormular.substr(0, stelle) + ".PNG" + cFormular.substr(stelle + std::strlen(u.endung));
  plat::rt::setze_variable("cFormularPNG", Value(png));
  if (plat::files::datei_existiert(cDatver + png)) {
    cFormular = png;
    return;
  }
  plat::rt::setze_variable(u.variable, Value(cFormular));
  office::Warten w;
  w.art = office::Warten::Art::Vorhanden;
  w.grenze = kPngWartezeit;
  w.blick = kPngBlick;
  w.programm_pruefen = false;
  w.meldung = cFormular + " wird in eine PNG_Datei umgewandelt.";
  const office::Umwandlung umwandlung{
      u.programm, office::zu_png(ziel, "\"" + cDatver + cFormular + "\""), cDatver + png, {}};
  if (office::wandle_um(umwandlung, w) != office::Ausgang::Fertig) {
    meldung("Umwandeln in PNG-Datei hat nicht geklappt!");
    return;
  }
  cFormular = png;
}

// The document's parameters from the index line: its template, note label and
// mail, the page left empty (ODT templates bring their own).
layout::Dokumentparameter ohne_seite(const drivers::IndexEintrag& e) {
  layout::Dokumentparameter p;
  p.cFont.clear();
  p.cFSize.clear();
  p.cFormSeite.clear();
  p.cZeileCM.clear();
  p.cNotiz_Bez = e.cNotiz_Bez;
  p.cFile = e.cFile;
  return p;
}

// The same with the filled body and the page of the index line.
layout::Dokumentparameter mit_seite(const drivers::IndexEintrag& e, const std::string& cContainer) {
  layout::Dokumentparameter p = ohne_seite(e);
  p.cContainer = cContainer;
  p.cFormular = e.cFormular;
  p.cFont = e.cFont;
  p.cFSize = e.cFSize;
  p.cFormSeite = e.cFormSeite;
  p.cZeileCM = e.cZeileCM;
  p.cMail_Adr = e.cMail_Adr;
  p.cMail_Betr = e.cMail_Betr;
  return p;
}

// The template of the chosen line, as its bytes (Windows-1252); nullopt after
// a message naming the file when it is missing or cannot be read: a missing
// template never becomes a blank document.
std::optional<std::string> vorlage_lesen(const std::string& pfad, const std::string& zeile) {
  if (!plat::files::datei_existiert(pfad)) {
    meldung("Die Vorlage " + pfad + " gibt es nicht (" + zeile + ").\r\n" +
            "Es wird kein Dokument geschrieben.");
    return std::nullopt;
  }
  auto inhalt = plat::files::lies_datei(pfad);
  if (!inhalt) {
    meldung("Die Vorlage " + pfad + " l\x84sst sich nicht lesen (" + zeile + ").\r\n" +
            "Es wird kein Dokument geschrieben.");
  }
  return inhalt;
}

bool fuehre_aus(QWidget* oDlg1, const Value& cFAV_wert, bool v01) {
  // No document for a case whose record is deleted.
  if (!plat::ui::gelungen(fall::nicht_geloescht())) return false;
  plat::rt::Rahmen rahmen;
  // Shift, Ctrl and Alt held at the choice count as held for this run.
  const ui::WahlTastenRahmen tasten;
  const std::string cDatver = plat::rt::variablen_text("cDatver");
  const std::string cFAV = cFAV_wert.ist_text() ? cFAV_wert.text() : std::string();
  const std::string cFAVp = cFAV.substr(0, 1);
  const std::string index_name = v01 ? "Inditext.txt" : "Inditext" + cFAVp + ".txt";
  const std::string index_pfad = cDatver + cFAV + index_name;

  // 1. The index and the run variables.
  const std::optional<std::string> index = plat::files::lies_datei(index_pfad);
  drivers::erzeuge_buero_variablen(rahmen);
  if (!v01) {
    rahmen.erzeuge("cAusfuell", Value("PDF"));
    rahmen.erzeuge("cVariable", Value(""));
    for (const char* name : {"cFormularPNG", "cFormularJPG", "cFormularPDF", "cFormularDOC"})
      rahmen.erzeuge(name, Value(""));
    rahmen.erzeuge("cFAVp", Value(cFAVp));
    rahmen.erzeuge("cMA", Value(""));
    if (ist_vozu()) {
      if (auto b = drivers::buero_aus_stadttabelle(
              plat::rt::variablen_text("cSystem"),
              plat::rt::variablen_text("za05x") + plat::rt::variablen_text("za05"))) {
        plat::rt::setze_variable("cBuero", Value(b->cBuero));
        plat::rt::setze_variable("cRufnummer", Value(b->cRufnummer));
      }
    }
  }
  if (!index) {
    meldung("Die Liste der Dokumente " + index_pfad + " l\x84sst sich nicht lesen!");
    return false;
  }

  // 2. The choice. The lines go to the list window as the index holds them
  // (Windows-1252); the window hands the chosen one back as program text.
  plat::rt::Array zeilen;
  for (std::string& z : drivers::index_zeilen(*index)) zeilen.emplace_back(std::move(z));
  std::string cFormName;
  // The converter starts while the clerk chooses.
  office::wandler_vorstarten();
  const int nummer = ListboxFenster(Value::liste(std::move(zeilen)), oDlg1, cFormName, Value(0.9));
  if (Value* host = plat::rt::finde_variable("cFormName")) *host = Value(cFormName);
  if (nummer == 0) return false;

  // 3. The fields of the chosen line.
  if (alltrim(cFormName).empty()) {
    meldung("Der gew\x84hlte Eintrag nennt keine Vorlage.");
    return false;
  }
  drivers::IndexEintrag e = drivers::zerlege_zeile(cFormName, cFAV);
  if (auto hinaus = drivers::fuehrt_hinaus(e)) {
    meldung("Die Zeile " + std::to_string(nummer) + " von " + index_name + " (" + cFormName +
            ") f\x81hrt aus dem Datenordner hinaus: " + *hinaus +
            "\r\nEs wird nichts geschrieben.");
    return false;
  }

  // 4. The mail recipient.
  e.cMail_Adr = mail_empfaenger(e.cMail_Adr, !v01);
  const std::string zeile_im_index = "Zeile " + std::to_string(nummer) + " von " + index_name;

  // 5. Alt: edit instead of making a document.
  if (ui::gehalten(ui::Taste::Alt)) {
    bearbeiten(cDatver, index_pfad, e.cFile, v01);
    return false;
  }

  if (!v01) {
    // 6. No background: none given, not there, or Shift for the content alone.
    if (!plat::files::datei_existiert(cDatver + e.cFormular) || ui::gehalten(ui::Taste::Shift))
      e.cFormular.clear();

    // 7. ODT templates go to Writer with the case exported for it.
    if (gross_endet(e.cFile, ".ODT")) {
      const std::string dera = "C:\\DERA\\" + e.cFile;
      if (!plat::files::datei_existiert(dera) && !vorlage_lesen(cDatver + e.cFile, zeile_im_index))
        return false;
      if (!FExport()) meldung("Daten-Export hat nicht geklappt!");
      layout::Dokumentparameter p = ohne_seite(e);
      p.cMail_Adr = e.cMail_Adr;
      p.cMail_Betr = e.cMail_Betr;
      return forms::odt_form(p);
    }
  }

  // The template must be there before anything is made from it.
  const std::optional<std::string> vorlage = vorlage_lesen(cDatver + e.cFile, zeile_im_index);
  if (!vorlage) return false;

  // 8. A background that is no PNG yet becomes one, once.
  if (!v01) {
    const Umwandlung arten[] = {
        {".JPG", "ORIGINAL.JPG", "cFormularJPG", office::kWriter},
        {".PDF", "ORIGINAL.PDF", "cFormularPDF", office::kDraw},
        {".DOC", nullptr, "cFormularDOC", office::kWriter},
        {".ODT", nullptr, "cFormularDOC", office::kWriter},
    };
    for (const Umwandlung& u : arten)
      umwandeln(e.cFormular, u, cDatver, "\"" + cDatver + cFAVp + "\"");
  } else {
    const Umwandlung arten[] = {
        {".PDF", "ORIGINAL.PDF", "cFormularPDF", office::kDraw},
        {".DOC", nullptr, "cFormularDOC", office::kWriter},
    };
    // This variant always writes the page image into the folder "F".
    for (const Umwandlung& u : arten) umwandeln(e.cFormular, u, cDatver, "\"" + cDatver + "F\"");
  }
  if (plat::files::datei_existiert(cDatver + e.cFormular))
    e.cFormular = wie_auf_der_platte(cDatver, e.cFormular);

  // 9. The template, from Windows-1252 into program text.
  std::string inhalt;
  try {
    inhalt = tx::cp1252_to_cp850(*vorlage);
  } catch (const tx::ConversionError& f) {
    meldung("Die Vorlage " + cDatver + e.cFile + " enth\x84lt in " +
            tx::stelle_text(tx::textstelle(*vorlage, f.position(), tx::CodePage::Cp1252)) +
            " das Zeichen " + tx::zeichen_name(*vorlage, f.position(), tx::CodePage::Cp1252) +
            ", das das Programm nicht darstellen kann.\r\nEs wird kein Dokument geschrieben.");
    return false;
  }

  // 10. to 12. Filling. Faulty placeholders are reported with their place in
  // the template.
  placeholders::Vorlage vorlage_ort(cDatver + e.cFile, inhalt);
  std::string cContainer;
  const bool fliesstext = val(e.cZeileCM) == 0;
  // The filling mode of the layout: the one the run variable cAusfuell holds
  // now ("PDF" in Inditext_1; the host's in Inditext_01), or the one decided
  // below, which cAusfuell then shows to the templates as well.
  layout::Ausfuellung modus = layout::ausfuellung(plat::rt::variablen_text("cAusfuell"));
  const auto setze_modus = [&](const char* cAusfuell) {
    plat::rt::setze_variable("cAusfuell", Value(cAusfuell));
    modus = layout::ausfuellung(cAusfuell);
  };
  const auto positioniert = [&] {
    layout::positioniere(inhalt, cContainer, e.cFont, e.cFSize, e.cZeileCM, layout::Variante::k1,
                         modus, &vorlage_ort);
  };
  if (!v01) {
    const drivers::ErsterPlatzhalter erster = drivers::erster_platzhalter(inhalt);
    plat::rt::setze_variable("cVariable", Value(erster.cVariable));
    if (ist_vozu() && erster.positionen < 3) {
      if (erster.cVariable == "''") {
        setze_modus("HTML");
        positioniert();
      }
      // This form goes out without a mail recipient and subject.
      layout::Dokumentparameter p = mit_seite(e, cContainer);
      p.cMail_Adr.clear();
      p.cMail_Betr.clear();
      return forms::html_form(forms::FormVariante::Form1, p);
    }
    if (!fliesstext) setze_modus(erster.cVariable == "''" ? "HTML" : "PDF");
  }
  if (fliesstext)
    cContainer = placeholders::ersetze(inhalt, &vorlage_ort);
  else
    positioniert();

  // 13. The document: with Shift the content as a letter, else the form.
  layout::Dokumentparameter p = mit_seite(e, cContainer);
  if (ui::gehalten(ui::Taste::Shift)) {
    p.cFile = cContainer;
    return letters::html_brief(p);
  }
  return forms::html_form(forms::FormVariante::Form1, p);
}

}  // namespace

bool Inditext_1(QWidget* oDlg1, const Value& cFAV) { return fuehre_aus(oDlg1, cFAV, false); }

bool Inditext_01(QWidget* oDlg1, const Value& cFAV) { return fuehre_aus(oDlg1, cFAV, true); }

}  // namespace docgen
