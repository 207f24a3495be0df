#include "docgen/drivers/inditext.h"

#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docgen/drivers/button_listbox_fenster.h"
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
#include "platform/text/programmtext.h"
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

// Alt held: the index and the template open in the text editor instead of
// a document being made; a template that is no text (`vorlage_als_text`
// false) opens in Writer.
void bearbeiten(const std::string& cDatver, const std::string& index_pfad, const std::string& cFile,
                bool vorlage_als_text) {
  const std::string cComCom = plat::rt::variablen_text("cComCom");
  office::starte(cComCom, office::notepad(index_pfad), true);
  if (vorlage_als_text) {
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
    meldung("Die Vorlage " + pfad + plat::text::cp850(" lässt sich nicht lesen (") + zeile +
            ").\r\n" + "Es wird kein Dokument geschrieben.");
  }
  return inhalt;
}

// What a run knows before the choice: the data folder, the document folder
// ("F\"), its letter ("F") and the name of its index.
struct Lauf {
  std::string cDatver;
  std::string cFAV;
  std::string cFAVp;
  std::string index_name;

  std::string index_pfad() const { return cDatver + cFAV + index_name; }
};

Lauf lauf_fuer(const Value& cFAV_wert) {
  Lauf lauf;
  lauf.cDatver = plat::rt::variablen_text("cDatver");
  lauf.cFAV = cFAV_wert.ist_text() ? cFAV_wert.text() : std::string();
  lauf.cFAVp = lauf.cFAV.substr(0, 1);
  return lauf;
}

// The line the user chose and where it stands ("Zeile 3 von inditextF.txt").
struct Wahl {
  drivers::IndexEintrag e;
  std::string zeile_im_index;
};

// The list window over the lines of the index. The lines go to it as the
// index holds them (Windows-1252); the window hands the chosen one back as
// program text, which also goes to the host's cFormName. 0 when none is
// chosen.
int waehle(const std::string& index, QWidget* oDlg1, std::string& cFormName) {
  plat::rt::Array zeilen;
  for (std::string& z : drivers::index_zeilen(index)) zeilen.emplace_back(std::move(z));
  // The converter starts while the clerk chooses.
  office::wandler_vorstarten();
  const int nummer = ListboxFenster(Value::liste(std::move(zeilen)), oDlg1, cFormName, Value(0.9));
  if (Value* host = plat::rt::finde_variable("cFormName")) *host = Value(cFormName);
  return nummer;
}

// The fields of the chosen line; nullopt after a message when it names no
// template or leads out of the data folder.
std::optional<Wahl> zeile_lesen(const Lauf& lauf, const std::string& cFormName, int nummer) {
  if (alltrim(cFormName).empty()) {
    meldung(plat::text::cp850("Der gewählte Eintrag nennt keine Vorlage."));
    return std::nullopt;
  }
  drivers::IndexEintrag e = drivers::zerlege_zeile(cFormName, lauf.cFAV);
  if (auto hinaus = drivers::fuehrt_hinaus(e)) {
    meldung("Die Zeile " + std::to_string(nummer) + " von " + lauf.index_name + " (" + cFormName +
            plat::text::cp850(") führt aus dem Datenordner hinaus: ") + *hinaus +
            "\r\nEs wird nichts geschrieben.");
    return std::nullopt;
  }
  return Wahl{std::move(e), "Zeile " + std::to_string(nummer) + " von " + lauf.index_name};
}

// The index, the choice and the chosen line; nullopt when the run ends there
// (the index cannot be read, Esc, or a line that cannot be used).
std::optional<Wahl> index_und_wahl(const Lauf& lauf, QWidget* oDlg1) {
  const std::optional<std::string> index = plat::files::lies_datei(lauf.index_pfad());
  if (!index) {
    meldung("Die Liste der Dokumente " + lauf.index_pfad() +
            plat::text::cp850(" lässt sich nicht lesen!"));
    return std::nullopt;
  }
  std::string cFormName;
  const int nummer = waehle(*index, oDlg1, cFormName);
  if (nummer == 0) return std::nullopt;
  return zeile_lesen(lauf, cFormName, nummer);
}

// The run variables of Inditext_1; the program of several offices
// ("VOZU") takes the office of the case from its table of offices.
drivers::Laufwerte laufwerte_1(const Lauf& lauf) {
  drivers::Laufwerte w;
  w.cFAVp = lauf.cFAVp;
  if (ist_vozu())
    w.buero = drivers::buero_aus_stadttabelle(
        plat::rt::variablen_text("cSystem"),
        plat::rt::variablen_text("za05x") + plat::rt::variablen_text("za05"));
  return w;
}

// An ODT template goes to Writer with the case exported for it.
bool odt_dokument(const Lauf& lauf, const Wahl& wahl) {
  const drivers::IndexEintrag& e = wahl.e;
  const std::string dera = "C:\\DERA\\" + e.cFile;
  if (!plat::files::datei_existiert(dera) &&
      !vorlage_lesen(lauf.cDatver + e.cFile, wahl.zeile_im_index))
    return false;
  if (!FExport()) meldung("Daten-Export hat nicht geklappt!");
  layout::Dokumentparameter p = ohne_seite(e);
  p.cMail_Adr = e.cMail_Adr;
  p.cMail_Betr = e.cMail_Betr;
  return forms::odt_form(p);
}

// The backgrounds each driver turns into a page image.
const Umwandlung kSeitenbilder_1[] = {
    {".JPG", "ORIGINAL.JPG", "cFormularJPG", office::kWriter},
    {".PDF", "ORIGINAL.PDF", "cFormularPDF", office::kDraw},
    {".DOC", nullptr, "cFormularDOC", office::kWriter},
    {".ODT", nullptr, "cFormularDOC", office::kWriter},
};
const Umwandlung kSeitenbilder_01[] = {
    {".PDF", "ORIGINAL.PDF", "cFormularPDF", office::kDraw},
    {".DOC", nullptr, "cFormularDOC", office::kWriter},
};

// A background that is no PNG yet becomes one, once, in the folder `ordner`;
// then the background is named as it stands on disk.
void seitenbild(std::string& cFormular, std::span<const Umwandlung> arten,
                const std::string& cDatver, const std::string& ordner) {
  for (const Umwandlung& u : arten) umwandeln(cFormular, u, cDatver, "\"" + ordner + "\"");
  if (plat::files::datei_existiert(cDatver + cFormular))
    cFormular = wie_auf_der_platte(cDatver, cFormular);
}

// The template, from Windows-1252 into program text; nullopt after a message
// naming the character the program cannot hold and its place.
std::optional<std::string> als_programmtext(const std::string& vorlage, const std::string& pfad) {
  try {
    return tx::cp1252_to_cp850(vorlage);
  } catch (const tx::ConversionError& f) {
    meldung("Die Vorlage " + pfad + plat::text::cp850(" enthält in ") +
            tx::stelle_text(tx::textstelle(vorlage, f.position(), tx::CodePage::Cp1252)) +
            " das Zeichen " + tx::zeichen_name(vorlage, f.position(), tx::CodePage::Cp1252) +
            ", das das Programm nicht darstellen kann.\r\nEs wird kein Dokument geschrieben.");
    return std::nullopt;
  }
}

// Running text has line height 0; everything else is a definition of
// positioned fields.
bool ist_fliesstext(const drivers::IndexEintrag& e) { return val(e.cZeileCM) == 0; }

// The filling mode cAusfuell shows to the templates, and the layout uses.
void setze_ausfuellung(const char* cAusfuell) {
  plat::rt::setze_variable("cAusfuell", Value(cAusfuell));
}

// The positioned fields filled by the layout, in the mode cAusfuell holds
// now ("PDF" in Inditext_1 unless its first placeholder decides otherwise;
// the host's in Inditext_01).
std::string positioniert(const std::string& inhalt, const drivers::IndexEintrag& e,
                         placeholders::Vorlage& ort) {
  std::string cContainer;
  layout::positioniere(inhalt, cContainer, e.cFont, e.cFSize, e.cZeileCM, layout::Variante::k1,
                       layout::ausfuellung(plat::rt::variablen_text("cAusfuell")), &ort);
  return cContainer;
}

// The filled body: running text through the placeholder replacement, else
// through the layout. Faulty placeholders are reported with their place in
// the template `pfad`.
std::string fuelle(const std::string& inhalt, const drivers::IndexEintrag& e,
                   const std::string& pfad) {
  placeholders::Vorlage ort(pfad, inhalt);
  if (ist_fliesstext(e)) return placeholders::ersetze(inhalt, &ort);
  return positioniert(inhalt, e, ort);
}

// The document: with Shift the content as a letter, else the form.
bool dokument(const drivers::IndexEintrag& e, const std::string& cContainer) {
  layout::Dokumentparameter p = mit_seite(e, cContainer);
  if (ui::gehalten(ui::Taste::Shift)) {
    p.cFile = cContainer;
    return letters::html_brief(p);
  }
  return forms::html_form(forms::FormVariante::Form1, p);
}

// In the program of several offices a template whose first placeholder has
// fewer than three positions goes out as a form without mail recipient and
// subject: filled in the HTML mode when that placeholder is '', else empty.
bool vozu_formular(drivers::IndexEintrag e, const std::string& inhalt, const std::string& pfad,
                   const drivers::ErsterPlatzhalter& erster) {
  std::string cContainer;
  if (erster.cVariable == "''") {
    setze_ausfuellung("HTML");
    placeholders::Vorlage ort(pfad, inhalt);
    cContainer = positioniert(inhalt, e, ort);
  }
  e.cMail_Adr.clear();
  e.cMail_Betr.clear();
  return forms::html_form(forms::FormVariante::Form1, mit_seite(e, cContainer));
}

// Inditext_1 decides the filling mode by the template's first placeholder,
// which cVariable shows to the template.
bool fuellen_nach_erstem_platzhalter(const drivers::IndexEintrag& e, const std::string& inhalt,
                                     const std::string& pfad) {
  const drivers::ErsterPlatzhalter erster = drivers::erster_platzhalter(inhalt);
  plat::rt::setze_variable("cVariable", Value(erster.cVariable));
  if (ist_vozu() && erster.positionen < 3) return vozu_formular(e, inhalt, pfad, erster);
  if (!ist_fliesstext(e)) setze_ausfuellung(erster.cVariable == "''" ? "HTML" : "PDF");
  return dokument(e, fuelle(inhalt, e, pfad));
}

}  // namespace

bool Inditext_1(QWidget* oDlg1, const Value& cFAV) {
  // No document for a case whose record is deleted.
  if (!plat::ui::gelungen(fall::nicht_geloescht())) return false;
  plat::rt::Rahmen rahmen;
  // Shift, Ctrl and Alt held at the choice count as held for this run.
  const ui::WahlTastenRahmen tasten;
  Lauf lauf = lauf_fuer(cFAV);
  lauf.index_name = "Inditext" + lauf.cFAVp + ".txt";
  drivers::erzeuge_laufvariablen(rahmen, laufwerte_1(lauf));
  std::optional<Wahl> wahl = index_und_wahl(lauf, oDlg1);
  if (!wahl) return false;
  drivers::IndexEintrag& e = wahl->e;
  e.cMail_Adr = mail_empfaenger(e.cMail_Adr, /*mit_fallfeld=*/true);
  if (ui::gehalten(ui::Taste::Alt)) {
    bearbeiten(lauf.cDatver, lauf.index_pfad(), e.cFile, gross_endet(e.cFile, ".TXT"));
    return false;
  }
  // No background: none given, not there, or Shift for the content alone.
  if (!plat::files::datei_existiert(lauf.cDatver + e.cFormular) || ui::gehalten(ui::Taste::Shift))
    e.cFormular.clear();
  if (gross_endet(e.cFile, ".ODT")) return odt_dokument(lauf, *wahl);

  // The template must be there before anything is made from it.
  const std::string pfad = lauf.cDatver + e.cFile;
  const std::optional<std::string> vorlage = vorlage_lesen(pfad, wahl->zeile_im_index);
  if (!vorlage) return false;
  seitenbild(e.cFormular, kSeitenbilder_1, lauf.cDatver, lauf.cDatver + lauf.cFAVp);
  const std::optional<std::string> inhalt = als_programmtext(*vorlage, pfad);
  if (!inhalt) return false;
  return fuellen_nach_erstem_platzhalter(e, *inhalt, pfad);
}

bool Inditext_01(QWidget* oDlg1, const Value& cFAV) {
  if (!plat::ui::gelungen(fall::nicht_geloescht())) return false;
  plat::rt::Rahmen rahmen;
  const ui::WahlTastenRahmen tasten;
  Lauf lauf = lauf_fuer(cFAV);
  lauf.index_name = "Inditext.txt";
  drivers::erzeuge_buero_variablen(rahmen);
  std::optional<Wahl> wahl = index_und_wahl(lauf, oDlg1);
  if (!wahl) return false;
  drivers::IndexEintrag& e = wahl->e;
  e.cMail_Adr = mail_empfaenger(e.cMail_Adr, /*mit_fallfeld=*/false);
  if (ui::gehalten(ui::Taste::Alt)) {
    bearbeiten(lauf.cDatver, lauf.index_pfad(), e.cFile, /*vorlage_als_text=*/true);
    return false;
  }
  // The background stays as the line names it, also with Shift; no ODT.
  const std::string pfad = lauf.cDatver + e.cFile;
  const std::optional<std::string> vorlage = vorlage_lesen(pfad, wahl->zeile_im_index);
  if (!vorlage) return false;
  // This variant always writes the page image into the folder "F".
  seitenbild(e.cFormular, kSeitenbilder_01, lauf.cDatver, lauf.cDatver + "F");
  const std::optional<std::string> inhalt = als_programmtext(*vorlage, pfad);
  if (!inhalt) return false;
  return dokument(e, fuelle(*inhalt, e, pfad));
}

}  // namespace docgen
