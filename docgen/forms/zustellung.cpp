#include "docgen/forms/zustellung.h"

#include <time.h>

#include <chrono>
#include <optional>
#include <vector>

#include "docgen/forms/dokumenttext.h"
#include "docgen/forms/form_werte.h"
#include "docgen/forms/office_aufrufe.h"
#include "docgen/forms/pdf_warten.h"
#include "docgen/forms/warte_balken.h"
#include "docgen/letters/notiz.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/files/dateizeit.h"
#include "platform/process/programmname.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/text/datum.h"

namespace docgen::formen {
namespace {

using Zeitpunkt = std::chrono::system_clock::time_point;
using plat::rt::Value;
using plat::ui::Taste;

plat::ui::Benutzer& benutzer() { return plat::ui::benutzer(); }
bool gedrueckt(Taste t) { return benutzer().gedrueckt(t); }
bool existiert(std::string_view programm) { return plat::files::datei_existiert(programm); }

// The conversion's argument text. The paths are the run variables' marks,
// put in just before the start.
std::string umwandlung(Spalte::Umwandlung art, std::string_view quelle) {
  switch (art) {
    case Spalte::Umwandlung::FelderPdf:
      return office::pdf_mit_feldern("&cAuftrOrdner", quelle);
    case Spalte::Umwandlung::AlleSeitenPdf:
      return office::pdf_alle_seiten("&cAuftrOrdner", quelle);
    case Spalte::Umwandlung::SchlichtesPdf:
      break;
  }
  return office::pdf_einfach("&cAuftrOrdner", quelle);
}

plat::text::Datum lokales_datum(Zeitpunkt t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  return plat::text::Datum::aus_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)
      .value_or(plat::text::Datum());
}

Zeitpunkt umwandlung_beginnt() {
  plat::rt::setze_variable("dHeute", Value(plat::process::heute()));
  return plat::process::uhr().jetzt();
}

// Waits for the PDF of a conversion started at `start`, the progress bar
// moving once a second (an older PDF of that name exists: at most 21 s) or
// once every half second (none exists: at most 10.5 s). True when the PDF
// came in time.
bool warte_auf_pdf(const std::string& pdf, Zeitpunkt start, WarteBalken& balken) {
  const auto alt = plat::files::aenderungszeit(pdf);
  if (alt) plat::rt::setze_variable("dFDatum", Value(lokales_datum(*alt)));
  const auto grenze = alt ? kPdfWartezeit : kPdfWartezeitKurz;
  int schritte = 1;
  balken.schritt();
  const bool neu = warte_auf_neue_datei(pdf, start, grenze, [&](double anteil) {
    // 21 steps over the whole bound.
    for (const int soll = 1 + static_cast<int>(anteil * 21); schritte < soll && schritte <= 21;
         ++schritte)
      balken.schritt();
  });
  if (const auto zeit = plat::files::aenderungszeit(pdf))
    plat::rt::setze_variable("dFDatum", Value(lokales_datum(*zeit)));
  return neu;
}

// The entries of the viewer list: its lines, each up to 100 characters,
// trailing blanks removed.
std::vector<std::string> viewer_eintraege(const std::string& text) {
  std::vector<std::string> r;
  std::size_t a = 0;
  while (a < text.size()) {
    std::size_t e = text.find('\n', a);
    if (e == std::string::npos) e = text.size();
    std::string zeile = text.substr(a, e - a);
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    r.emplace_back(rtrim(std::string_view(zeile).substr(0, 100)));
    a = e + 1;
  }
  return r;
}

bool hat_text(const std::string& s) { return s.find_first_not_of(" \t\r\n") != std::string::npos; }

enum class Gezeigt { Ja, Abgebrochen };

Gezeigt zeige_pdf(const Spalte& spalte, const Sendung& s, bool rechtzeitig) {
  if (spalte.viewerliste && hat_text(s.viewerliste)) {
    for (const std::string& eintrag : viewer_eintraege(s.viewerliste)) {
      plat::rt::setze_variable("cPPLinks", Value(eintrag));
      if (!rechtzeitig) {
        benutzer().meldung("Achtung: Die PDF-Datei ist vermutlich von einem fr\x81heren Fall!");
        return Gezeigt::Abgebrochen;
      }
      if (!eintrag.empty() && existiert(eintrag)) {
        office::starte(eintrag, "&cFilepdf", true);
        return Gezeigt::Ja;
      }
    }
    benutzer().meldung("Das PDF-Programm ist nicht ordentlich installiert!");
    return Gezeigt::Ja;
  }
  if (!rechtzeitig) {
    benutzer().meldung(spalte.zeit_meldung);
    return Gezeigt::Ja;
  }
  if (spalte.draw_mit_ctrl && gedrueckt(Taste::Ctrl) && existiert(office::kDraw)) {
    office::starte(office::kDraw, "&cFilehtml", true);
  } else if (gedrueckt(spalte.acrobat7_taste) && existiert(office::kAcrobat7)) {
    office::starte(office::kAcrobat7, "&cFilepdf", true);
  } else {
    for (const std::string_view programm :
         {office::kReaderDC, office::kAcrobatDC, spalte.letztes_adobe}) {
      if (existiert(programm)) {
        office::starte(programm, "&cFilepdf", true);
        return Gezeigt::Ja;
      }
    }
    benutzer().meldung("Der Adobe Reader DC ist nicht ordentlich installiert!");
  }
  return Gezeigt::Ja;
}

bool programm_enthaelt(std::string_view teil) {
  return gross850(plat::process::programmname()).find(teil) != std::string::npos;
}

bool pdf_vor_mail(const Spalte& spalte, const Sendung& s) {
  switch (spalte.pdf_vor_mail) {
    case Spalte::PdfVorMail::OhneInputTag:
      return !hat_eingaben(s.dokumenttext);
    case Spalte::PdfVorMail::OhneInput:
      return gross850(s.dokumenttext).find("INPUT") == std::string::npos;
    case Spalte::PdfVorMail::Immer:
      return true;
  }
  return true;
}

}  // namespace

const Spalte& spalte_html_form() {
  static const Spalte s{false,
                        true,
                        Spalte::Umwandlung::FelderPdf,
                        true,
                        true,
                        "Achtung: Die PDF-DAtei ist vermutlich von einem fr\x81heren Fall!",
                        true,
                        Taste::Alt,
                        office::kAcrobat11,
                        false,
                        Spalte::PdfVorMail::OhneInputTag,
                        false};
  return s;
}

const Spalte& spalte_html_form_01() {
  static const Spalte s{false,
                        true,
                        Spalte::Umwandlung::SchlichtesPdf,
                        false,
                        true,
                        "Achtung: Die PDF-Datei ist vermutlich von einem fr\x81heren Fall!",
                        true,
                        Taste::Shift,
                        office::kEdge,
                        true,
                        Spalte::PdfVorMail::OhneInput,
                        true};
  return s;
}

const Spalte& spalte_odt_form() {
  static const Spalte s{true,
                        false,
                        Spalte::Umwandlung::AlleSeitenPdf,
                        false,
                        false,
                        "Achtung: Die PDF-DAtei ist vermutlich von einem fr\x81heren Fall!",
                        false,
                        Taste::Alt,
                        office::kAcrobat11,
                        false,
                        Spalte::PdfVorMail::Immer,
                        false};
  return s;
}

bool stelle_zu(const Spalte& spalte, const Sendung& s) {
  // Conversion or editing.
  const bool umwandeln =
      gedrueckt(Taste::Ctrl) || (!spalte.nur_mit_ctrl && hat_eingaben(s.dokumenttext));
  if (!umwandeln) {
    office::starte(office::kWriterWartend, s.dokument_marke, !spalte.writer_wartet);
  } else if (!existiert(office::kWriter)) {
    benutzer().meldung("LibreOffice ist nicht ordentlich installiert");
  } else {
    const Zeitpunkt start = umwandlung_beginnt();
    std::optional<WarteBalken> balken(std::in_place);
    if (office::starte(office::kWriter, umwandlung(spalte.umwandlung, s.dokument_marke), true) !=
        0) {
      balken.reset();
    } else {
      if (spalte.weitere_umwandlungen) {
        office::starte(office::kWriter, office::zu_odt("&cAuftrOrdner", s.dokument_marke), true);
        for (const char* seite : {"Text_Rahmen1.html", "Text_Rahmen2.html", "Text_Rahmen3.html"}) {
          const std::string pfad = std::string(kTestseitenOrdner) + seite;
          plat::rt::setze_variable("cTesthtml", Value(pfad));
          // A test page that is not there is not handed to the converter.
          if (plat::files::datei_existiert(pfad))
            office::starte(office::kWriter, office::zu_odt("&cAuftrOrdner", "&cTesthtml"), true);
        }
      }
      const bool rechtzeitig = warte_auf_pdf(s.pdf, start, *balken);
      balken.reset();
      // A PDF of an earlier case must not go out: the run ends here.
      if (zeige_pdf(spalte, s, rechtzeitig) == Gezeigt::Abgebrochen) return false;
    }
  }

  // Mail question.
  const bool fragen = spalte.frage_immer || !programm_enthaelt("VOZU");
  const bool mailen =
      fragen && benutzer().frage("Ggf. vorher ausf\x81llen und dann:" + zeilenumbruch() +
                                     "mailen = Ja --- abbrechen = NEIN",
                                 "M\x94"
                                 "chten Sie das Formular mailen an " +
                                     s.mail_adr + "?");
  if (mailen) {
    if (pdf_vor_mail(spalte, s)) {
      const Zeitpunkt start = umwandlung_beginnt();
      if (s.ist_html) {
        const std::string fehler = plat::files::schreibe_datei_atomar(s.dokument, s.dokumenttext);
        if (!fehler.empty()) benutzer().meldung(fehler);
      }
      WarteBalken balken;
      office::starte(office::kWriter,
                     umwandlung(Spalte::Umwandlung::SchlichtesPdf, s.dokument_marke), true);
      warte_auf_pdf(s.pdf, start, balken);
    }
    office::starte(s.mailprogramm, office::mail(s.mail_adr, s.mail_betr, s.mail_body, "&cFilepdf"),
                   true);
  } else if (spalte.nein_ohne_notiz || !programm_enthaelt("VOZU.EXE")) {
    return true;
  }
  notiz_eintragen(s.notiz_bez);
  return true;
}

}  // namespace docgen::formen
