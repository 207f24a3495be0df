// HTML_Brief_1: writing the letter, converting or opening it, noting it.
#include "docgen/letters/html_brief.h"

#include <algorithm>
#include <optional>
#include <string>

#include "docgen/fall/geloescht.h"
#include "docgen/fall/notiz.h"
#include "docgen/layout/dokumentparameter.h"
#include "docgen/office/umwandlung.h"
#include "docgen/office/vorstart.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/belegt.h"
#include "platform/files/datei_url.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/process/programm.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
#include "platform/text/ersetzen.h"
#include "platform/text/programmtext.h"
#include "platform/text/zahl.h"
#include "platform/ui/benutzer.h"
#include "platform/ui/wahl_tasten.h"

namespace docgen {
namespace {

using plat::rt::Value;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kBriefHtml = "c:\\dera\\HTML_Brief.html";
constexpr const char* kBriefPdf = "c:\\dera\\HTML_Brief.pdf";
// The same files as the conversion names them.
constexpr const char* kQuelle = "C:\\DERA\\HTML_Brief.html";
constexpr const char* kZiel = "C:\\DERA\\HTML_Brief.pdf";
constexpr const char* kZielOrdner = "C:\\DERA";

constexpr std::size_t kHoechstLesen = 20000;   // bytes of a letter read from a file
constexpr std::size_t kMindestLaenge = 10000;  // the letter file is padded to this

void meldung(const std::string& text) { plat::ui::benutzer().meldung(text); }

bool enthaelt(const std::string& text, const std::string& was) {
  return text.find(was) != std::string::npos;
}

// The letter text from a file: up to 20000 bytes, up to the first zero byte,
// blanks removed at both ends; "" when the file cannot be read.
std::string text_aus_datei(const std::string& datei) {
  std::string puffer = plat::files::lies_anfang(datei, kHoechstLesen).value_or("");
  puffer.resize(std::min(puffer.size(), puffer.find('\0')));
  return std::string(alltrim(puffer));
}

// The fixed letterhead "WRQ_GhAusz.png" takes only the order number and the
// deceased's name, at fixed places.
std::string kopfbogen_text() {
  const auto nr = feldwert(1, "auftrnr");
  const double auftrnr = nr && nr->ist_zahl() ? nr->zahl() : 0;
  const auto rechts = [](const char* feld) {
    const auto v = feldwert(1, feld);
    return v && v->ist_text() ? std::string(rtrim(v->text())) : std::string();
  };
  std::string t = std::string(kCrLf) + kCrLf + std::string(65, ' ') +
                  "Auftrag: " + plat::text::str(auftrnr, 6, 0);
  for (int i = 0; i < 6; ++i) t += kCrLf;
  return t + std::string(35, ' ') + rechts("vorname") + " " + rechts("name") + kCrLf;
}

// Writes the letter over the former file in place: the document, then blanks
// up to the former length and at least 10000 bytes, so nothing of a longer
// former letter remains. Fails with Schreiben and the office's message.
plat::Erfolg schreibe_an_ort(const std::string& inhalt) {
  const std::string fehler =
      std::string("Die Datei ") + kBriefHtml + " konnte nicht geschrieben werden." + kCrLf;
  if (!plat::files::datei_existiert(kBriefHtml)) {
    if (!plat::files::lege_datei_an(kBriefHtml).ok())
      return plat::fehler(plat::FehlerArt::Schreiben,
                          fehler + "Gibt es den Ordner " + kZielOrdner + "?");
    plat::process::uhr().schlafe(100);
  }
  const auto vorher = plat::files::dateigroesse(kBriefHtml);
  if (!vorher) return plat::fehler(plat::FehlerArt::Schreiben, fehler);
  std::string alles = inhalt;
  alles.resize(std::max({inhalt.size(), static_cast<std::size_t>(*vorher), kMindestLaenge}), ' ');
  if (!plat::files::schreibe_an_ort(kBriefHtml, alles).ok())
    return plat::fehler(plat::FehlerArt::Schreiben, fehler);
  return {};
}

// Converts the letter to PDF, waits for it and shows it. True when the clerk
// has it before the eyes.
bool als_pdf() {
  switch (
      office::wandle_um({office::kWriter, office::pdf_einfach(kZielOrdner, kQuelle), kZiel, {}})) {
    case office::Ausgang::Fertig:
      // A viewer that cannot show it, or none installed, has been said; the
      // letter is written all the same, and where its PDF is follows.
      if (office::zeige_mit_adobe(office::pdf_zeigen_n(kZiel)) == office::Anzeige::Gezeigt)
        return true;
      meldung(office::pdf_gespeichert(kZiel));
      return false;
    case office::Ausgang::ZuSpaet:
      meldung(plat::text::cp850("Achtung: Die PDF-DAtei ist vermutlich von einem früheren Fall!"));
      return false;
    case office::Ausgang::KeinProgramm:
    case office::Ausgang::NichtGestartet:
      return false;
  }
  return false;
}

}  // namespace

bool HTML_Brief_1(const std::optional<std::string>& cFile,
                  const std::optional<std::string>& cFormular,
                  const std::optional<std::string>& cFont, const std::optional<std::string>& cFSize,
                  const std::optional<std::string>& cFormSeite,
                  const std::optional<std::string>& cZeileCM,
                  const std::optional<std::string>& cNotiz_Bez) {
  // Called directly (the driver takes html_brief()): the converter starts while
  // the letter is written.
  office::wandler_vorstarten();
  layout::Dokumentparameter p;
  const auto binde = [](const std::optional<std::string>& wert, std::string& ziel) {
    if (wert) ziel = *wert;
  };
  binde(cFile, p.cFile);
  binde(cFormular, p.cFormular);
  binde(cFont, p.cFont);
  binde(cFSize, p.cFSize);
  binde(cFormSeite, p.cFormSeite);
  binde(cZeileCM, p.cZeileCM);
  binde(cNotiz_Bez, p.cNotiz_Bez);
  return letters::html_brief(p);
}

namespace {

// False after a message when the letter or its PDF is still open.
bool brief_frei() {
  if (plat::files::in_benutzung(kBriefHtml)) {
    meldung(std::string("Es ist bereits ein HTML_Brief.html offen!") + kCrLf +
            plat::text::cp850("Bitte OfficeWriter schließen, dann nochmal versuchen!"));
    return false;
  }
  if (plat::files::in_benutzung(kBriefPdf)) {
    meldung(std::string("Es ist bereits ein HTML_Brief.PDF offen!") + kCrLf +
            plat::text::cp850("Bitte AdobeReader schließen, dann nochmal versuchen!"));
    return false;
  }
  return true;
}

// The letter's page: its text (the parameter itself when longer than 50
// characters, else read from the file it names), font, margins, line height
// and background; the fixed letterhead "WRQ_GhAusz.png" brings its own.
BriefSeite seite_fuer(const layout::Dokumentparameter& p) {
  const std::string& datei = p.cFile;
  std::string formular = p.cFormular;
  BriefSeite seite;
  seite.schrift = p.cFont;
  seite.groesse = p.cFSize;
  seite.raender = p.cFormSeite;
  double zeile_mm = layout::zeilenhoehe_mm(p.cZeileCM, p.cFSize);

  if (!enthaelt(gross850(formular), "DERA"))
    formular = plat::rt::variablen_text("cDatver") + formular;

  if (datei.size() > 50) {
    seite.text = datei;
    seite.titel = "HTML_Brief";
  } else {
    seite.text = text_aus_datei(datei);
    seite.titel = datei;
  }
  if (enthaelt(formular, "WRQ_GhAusz.png")) {
    seite.schrift = "Times New Roman";
    seite.groesse = "14pt";
    seite.raender = "0cm 0cm 0cm 0cm";
    zeile_mm = 4.9;
    seite.text = kopfbogen_text();
  }
  if (datei == "c:\\dera\\dHTML.abr" || datei == "c:\\dera\\dHTML.mahn")
    seite.text = plat::text::alle_ersetzt(seite.text, std::string(kCrLf) + "     ", kCrLf);

  seite.zeilenhoehe = plat::text::zahl_ohne_breite(zeile_mm / 10, 2);
  seite.kurz = enthaelt(datei, "Temp");
  const std::string gross = gross850(formular);
  seite.png = gross.size() >= 4 && gross.compare(gross.size() - 4, 4, ".PNG") == 0;
  // The word processor on this system reads the image from its host address.
  seite.bild = seite.png ? plat::files::datei_url(formular) : formular;
  return seite;
}

// The letter in Windows-1252; nullopt after a message naming a character
// that Windows-1252 lacks.
std::optional<std::string> als_1252(const std::string& dokument) {
  try {
    return plat::text::cp850_to_cp1252(dokument);
  } catch (const plat::text::ConversionError& e) {
    const std::size_t p = e.position();
    meldung(plat::text::cp850("Der Brief enthält das Zeichen \"") + dokument.substr(p, 1) +
            "\", das es in Windows-1252 nicht gibt (Stelle " + std::to_string(p + 1) + ")." +
            kCrLf + "Der Brief wurde nicht geschrieben.");
    return std::nullopt;
  }
}

// With Ctrl, or when the letter has input fields, it is converted to PDF and
// shown; otherwise it opens in Writer. False when the clerk could not see it.
bool zeigen(const std::string& dokument) {
  bool gezeigt = true;
  if (plat::ui::gehalten(plat::ui::Taste::Ctrl) || enthaelt(dokument, "<INPUT")) {
    gezeigt = als_pdf();
  } else if (const int r = office::starte_mit_antwort(office::kWriter, kBriefHtml); r != 0) {
    // (A Writer launcher that cannot open the letter has said why itself.)
    if (r != plat::process::kProgrammFehler) meldung(office::kKeinLibreOffice);
    gezeigt = false;
  }
  return gezeigt;
}

}  // namespace

bool letters::html_brief(const layout::Dokumentparameter& p) {
  if (!plat::ui::gelungen(fall::nicht_geloescht())) return false;
  if (!brief_frei()) return false;
  const std::string dokument = brief_dokument(seite_fuer(p));
  const std::optional<std::string> html = als_1252(dokument);
  if (!html) return false;
  if (const plat::Erfolg e = schreibe_an_ort(*html); !e) {
    meldung(e.meldung());
    return false;
  }
  // A letter the clerk could not see is not noted as written.
  if (zeigen(dokument)) fall::notiz_eintragen(p.cNotiz_Bez);
  return true;
}

}  // namespace docgen
