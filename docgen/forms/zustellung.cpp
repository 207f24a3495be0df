#include "docgen/forms/zustellung.h"

#include <time.h>

#include <chrono>
#include <optional>
#include <vector>

#include "docgen/forms/aussen.h"
#include "docgen/forms/dokumenttext.h"
#include "docgen/forms/form_werte.h"
#include "docgen/forms/warte_balken.h"
#include "docgen/letters/brief_adresse.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/datum.h"

namespace docgen::formen {
namespace {

using Zeitpunkt = std::chrono::system_clock::time_point;
using plat::rt::Value;
using plat::ui::Taste;

plat::ui::Benutzer& benutzer() { return plat::ui::benutzer(); }
bool gedrueckt(Taste t) { return benutzer().gedrueckt(t); }
bool existiert(const char* programm) { return plat::files::datei_existiert(programm); }

std::string in_anfuehrung(const std::string& s) { return "\"" + s + "\""; }

// The argument texts of the conversions, as LibreOffice is called.
std::string umwandlung(Spalte::Umwandlung art, const std::string& quelle,
                       const std::string& ordner) {
  std::string filter;
  switch (art) {
    case Spalte::Umwandlung::FelderPdf:
      filter = in_anfuehrung(
          "pdf:writer_pdf_Export:{\\\"ExportFormFields\\\":{\\\"type\\\":\\\"boolean\\\","
          "\\\"value\\\":\\\"true\\\"}}");
      break;
    case Spalte::Umwandlung::AlleSeitenPdf:
      filter = in_anfuehrung(
          "pdf:writer_pdf_Export:{\\\"PageRange\\\":{\\\"type\\\":\\\"string\\\","
          "\\\"value\\\":\\\"1-\\\"}}");
      break;
    case Spalte::Umwandlung::SchlichtesPdf:
      filter = "pdf:" + in_anfuehrung("writer_pdf_Export");
      break;
  }
  return " --headless --convert-to " + filter + " --outdir " + in_anfuehrung(ordner) + " " + quelle;
}

std::string odt_umwandlung(const std::string& quelle, const std::string& ordner) {
  return " --headless --convert-to odt --outdir " + in_anfuehrung(ordner) + " " + quelle;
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

// Waits for the PDF that a conversion started at `start` writes. When an
// older PDF of that name exists, the wait ends once the file is not older
// than the start (at most 21 s); when none exists, once it exists (at most
// 10.5 s). It looks every 50 ms. True when the PDF came in time.
bool warte_auf_pdf(const std::string& pdf, Zeitpunkt start, WarteBalken& balken) {
  auto& uhr = plat::process::uhr();
  const bool vorhanden = aussen::aenderungszeit(pdf).has_value();
  const auto grenze = std::chrono::milliseconds(vorhanden ? 21000 : 10500);
  const auto schritt_alle = std::chrono::milliseconds(vorhanden ? 1000 : 500);
  const Zeitpunkt anfang = uhr.jetzt();
  Zeitpunkt naechster_schritt = anfang;
  for (;;) {
    const Zeitpunkt jetzt = uhr.jetzt();
    if (jetzt >= naechster_schritt) {
      balken.schritt();
      naechster_schritt += schritt_alle;
    }
    const auto zeit = aussen::aenderungszeit(pdf);
    if (zeit) plat::rt::setze_variable("dFDatum", Value(lokales_datum(*zeit)));
    if (vorhanden ? (zeit && *zeit >= start) : zeit.has_value()) return true;
    if (jetzt - anfang >= grenze) return false;
    uhr.schlafe(5);
  }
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

enum class Gezeigt { Ja, Abgebrochen };

Gezeigt zeige_pdf(const Spalte& spalte, const Sendung& s, bool rechtzeitig) {
  if (spalte.viewerliste && !s.viewerliste.empty()) {
    for (const std::string& eintrag : viewer_eintraege(s.viewerliste)) {
      plat::rt::setze_variable("cPPLinks", Value(eintrag));
      if (!rechtzeitig) {
        benutzer().meldung("Achtung: Die PDF-Datei ist vermutlich von einem fr\x81heren Fall!");
        return Gezeigt::Abgebrochen;
      }
      if (!eintrag.empty() && plat::files::datei_existiert(eintrag)) {
        aussen::starte(eintrag, s.pdf, true);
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
  if (spalte.draw_mit_ctrl && gedrueckt(Taste::Ctrl) && existiert(kDraw)) {
    aussen::starte(kDraw, s.dokument, true);
  } else if (gedrueckt(spalte.acrobat7_taste) && existiert(kAcrobat7)) {
    aussen::starte(kAcrobat7, s.pdf, true);
  } else {
    for (const char* programm : {kReaderDC, kAcrobatDC, spalte.letztes_adobe}) {
      if (existiert(programm)) {
        aussen::starte(programm, s.pdf, true);
        return Gezeigt::Ja;
      }
    }
    benutzer().meldung("Der Adobe Reader DC ist nicht ordentlich installiert!");
  }
  return Gezeigt::Ja;
}

bool programm_enthaelt(std::string_view teil) {
  return gross850(aussen::programmname()).find(teil) != std::string::npos;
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
                        kAcrobat11,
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
                        kEdge,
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
                        kAcrobat11,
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
    aussen::starte(kWriterKlein, s.dokument, !spalte.writer_wartet);
  } else if (!existiert(kWriter)) {
    benutzer().meldung("LibreOffice ist nicht ordentlich installiert");
  } else {
    std::optional<WarteBalken> balken;
    const Zeitpunkt start = umwandlung_beginnt();
    balken.emplace();
    if (aussen::starte(kWriter, umwandlung(spalte.umwandlung, s.dokument, s.ordner), true) != 0) {
      balken.reset();
    } else {
      if (spalte.weitere_umwandlungen) {
        aussen::starte(kWriter, odt_umwandlung(s.dokument, s.ordner), true);
        for (const char* seite : {"Text_Rahmen1.html", "Text_Rahmen2.html", "Text_Rahmen3.html"}) {
          const std::string pfad = std::string(kTestseitenOrdner) + seite;
          plat::rt::setze_variable("cTesthtml", Value(pfad));
          // A test page that is not there is not handed to the converter.
          if (plat::files::datei_existiert(pfad))
            aussen::starte(kWriter, odt_umwandlung(pfad, s.ordner), true);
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
      aussen::starte(kWriter, umwandlung(Spalte::Umwandlung::SchlichtesPdf, s.dokument, s.ordner),
                     true);
      warte_auf_pdf(s.pdf, start, balken);
    }
    aussen::starte(s.mailprogramm,
                   "-compose \"to='" + s.mail_adr + "',subject='" + s.mail_betr + "',body='" +
                       s.mail_body + "',attachment='" + s.pdf + "'\"",
                   true);
  } else if (spalte.nein_ohne_notiz || !programm_enthaelt("VOZU.EXE")) {
    return true;
  }
  notiere(s.notiz_bez);
  return true;
}

void notiere(const std::string& notiz_bez) {
  if (alltrim(notiz_bez).empty()) return;
  namespace tb = plat::tables;
  tb::Tabelle* fall = tb::tabelle(1);
  if (!fall) return;
  const int feld = fall->feld_pos("notiz");
  if (feld == 0) return;
  const std::string zeile =
      notiz_bez + ": " + heute_text() + ", " + BriefAdresse(Value(2), Value("A"));
  const auto notiz = [&]() {
    const Value v = fall->lese(feld);
    return v.ist_text() ? v.text() : std::string();
  };
  if (notiz().find(zeile) != std::string::npos) return;

  // Another workstation may hold the record for a moment; a few seconds are
  // waited for it.
  bool gesperrt = fall->sperre();
  for (int versuch = 0; !gesperrt && versuch < 60; ++versuch) {
    plat::process::uhr().schlafe(5);
    gesperrt = fall->sperre();
  }
  if (!gesperrt) {
    benutzer().meldung("Der Auftrag ist an einem anderen Platz gesperrt!\r\nDie Notiz \"" + zeile +
                       "\" wurde nicht eingetragen.");
    return;
  }
  // The lock read the record afresh: the line may have come in meanwhile.
  const std::string vorher = notiz();
  if (vorher.find(zeile) == std::string::npos) {
    fall->schreibe(feld, Value(vorher + zeilenumbruch() + zeile));
    fall->commit();
  }
  fall->entsperre();
}

}  // namespace docgen::formen
