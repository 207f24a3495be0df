#include "docgen/forms/zustellung.h"

#include <time.h>

#include <chrono>
#include <optional>
#include <vector>

#include "docgen/fall/notiz.h"
#include "docgen/forms/dokumenttext.h"
#include "docgen/forms/form_werte.h"
#include "docgen/layout/dokumentparameter.h"
#include "docgen/office/umwandlung.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/files/dateizeit.h"
#include "platform/process/programm.h"
#include "platform/process/programmname.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/text/datum.h"
#include "platform/text/programmtext.h"
#include "platform/ui/wahl_tasten.h"

namespace docgen::forms {
namespace {

using Zeitpunkt = std::chrono::system_clock::time_point;
using plat::rt::Value;
using plat::ui::Taste;

plat::ui::Benutzer& benutzer() { return plat::ui::benutzer(); }
bool gedrueckt(Taste t) { return plat::ui::gehalten(t); }
bool existiert(std::string_view programm) { return plat::files::datei_existiert(programm); }

// The conversion's argument text, the case folder as its output folder.
std::string umwandlung(Spalte::Umwandlung art, const Sendung& s) {
  switch (art) {
    case Spalte::Umwandlung::FelderPdf:
      return office::pdf_mit_feldern(s.ordner, s.dokument);
    case Spalte::Umwandlung::AlleSeitenPdf:
      return office::pdf_alle_seiten(s.ordner, s.dokument);
    case Spalte::Umwandlung::SchlichtesPdf:
      break;
  }
  return office::pdf_einfach(s.ordner, s.dokument);
}

// After an HTML form: the document to ODT, and the fixed test pages that are there.
std::vector<std::string> weitere_umwandlungen(const Sendung& s) {
  std::vector<std::string> r = {office::zu_odt(s.ordner, s.dokument)};
  for (const char* seite : {"Text_Rahmen1.html", "Text_Rahmen2.html", "Text_Rahmen3.html"}) {
    const std::string pfad = std::string(kTestseitenOrdner) + seite;
    plat::rt::setze_variable("cTesthtml", Value(pfad));
    // A test page that is not there is not handed to the converter.
    if (plat::files::datei_existiert(pfad)) r.push_back(office::zu_odt(s.ordner, pfad));
  }
  return r;
}

plat::text::Datum lokales_datum(Zeitpunkt t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  return plat::text::Datum::aus_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)
      .value_or(plat::text::Datum());
}

// The run variable dFDatum: the date of the PDF on disk, when there is one.
void pdf_datum_merken(const std::string& pdf) {
  if (const auto zeit = plat::files::aenderungszeit(pdf))
    plat::rt::setze_variable("dFDatum", Value(lokales_datum(*zeit)));
}

// Converts to the PDF with the waiting bar: at most 21 s when an older PDF of
// that name exists, 10.5 s when none does. The run variable dHeute is today
// at the start.
office::Ausgang wandle_zum_pdf(const office::Umwandlung& u, bool programm_pruefen) {
  plat::rt::setze_variable("dHeute", Value(plat::process::heute()));
  const bool alt = plat::files::aenderungszeit(u.ziel).has_value();
  pdf_datum_merken(u.ziel);
  office::Warten w;
  w.grenze = alt ? office::kPdfWartezeit : office::kPdfWartezeitKurz;
  w.balken = true;
  w.programm_pruefen = programm_pruefen;
  const office::Ausgang a = office::wandle_um(u, w);
  pdf_datum_merken(u.ziel);
  return a;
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

// Whether the document reached the clerk. Ja: a program has it before the
// clerk's eyes; Nein: nobody could show it, and the clerk was told why;
// Abgebrochen: the PDF may be an earlier case's (the run ends).
enum class Gezeigt { Ja, Nein, Abgebrochen };

// The PDF was made but no program could show it (that was said, by our
// launcher or here): where the PDF is, so the clerk can find it.
Gezeigt gespeichert_gesagt(const Sendung& s) {
  benutzer().meldung(office::pdf_gespeichert(s.pdf));
  return Gezeigt::Nein;
}

Gezeigt zeige_pdf(const Spalte& spalte, const Sendung& s, bool rechtzeitig) {
  if (spalte.viewerliste && hat_text(s.viewerliste)) {
    for (const std::string& eintrag : viewer_eintraege(s.viewerliste)) {
      plat::rt::setze_variable("cPPLinks", Value(eintrag));
      if (!rechtzeitig) {
        benutzer().meldung(
            plat::text::cp850("Achtung: Die PDF-Datei ist vermutlich von einem früheren Fall!"));
        return Gezeigt::Abgebrochen;
      }
      if (!eintrag.empty() && existiert(eintrag))
        return office::starte_mit_antwort(eintrag, s.pdf) == 0 ? Gezeigt::Ja
                                                               : gespeichert_gesagt(s);
    }
    benutzer().meldung("Das PDF-Programm ist nicht ordentlich installiert!");
    return gespeichert_gesagt(s);
  }
  // A PDF that did not come in time may be an older one: it is not pointed to.
  if (!rechtzeitig) {
    benutzer().meldung(plat::text::cp850(spalte.zeit_meldung));
    return Gezeigt::Nein;
  }
  int r = 0;
  if (spalte.draw_mit_ctrl && gedrueckt(Taste::Ctrl) && existiert(office::kDraw)) {
    r = office::starte_mit_antwort(office::kDraw, s.dokument);
  } else if (gedrueckt(spalte.acrobat7_taste) && existiert(office::kAcrobat7)) {
    r = office::starte_mit_antwort(office::kAcrobat7, s.pdf);
  } else if (office::zeige_mit_adobe(s.pdf, spalte.letztes_adobe) != office::Anzeige::Gezeigt) {
    r = plat::process::kProgrammFehler;
  }
  return r == 0 ? Gezeigt::Ja : gespeichert_gesagt(s);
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
                        "Achtung: Die PDF-DAtei ist vermutlich von einem früheren Fall!",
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
                        "Achtung: Die PDF-Datei ist vermutlich von einem früheren Fall!",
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
                        "Achtung: Die PDF-DAtei ist vermutlich von einem früheren Fall!",
                        false,
                        Taste::Alt,
                        office::kAcrobat11,
                        false,
                        Spalte::PdfVorMail::Immer,
                        false};
  return s;
}

namespace {

// Conversion or editing: with Ctrl, or when the form has input fields (where
// the column converts those), the PDF is made and shown; otherwise the
// document opens in Writer. Whether the document reached the clerk: Writer or
// a viewer that could not show it has said why (our launchers do, in a window
// or on standard error), and so has a converter that is missing or cannot
// start; the mail question would then follow as if the clerk had seen the
// form.
Gezeigt zeige_dokument(const Spalte& spalte, const Sendung& s) {
  const bool umwandeln =
      gedrueckt(Taste::Ctrl) || (!spalte.nur_mit_ctrl && hat_eingaben(s.dokumenttext));
  if (!umwandeln) {
    const int r =
        office::starte_mit_antwort(office::kWriterWartend, s.dokument, spalte.writer_wartet);
    if (r == 0) return Gezeigt::Ja;
    if (r != plat::process::kProgrammFehler) benutzer().meldung(office::kKeinLibreOffice);
    return Gezeigt::Nein;
  }
  office::Umwandlung u{office::kWriter, umwandlung(spalte.umwandlung, s), s.pdf, {}};
  if (spalte.weitere_umwandlungen) u.danach = weitere_umwandlungen(s);
  switch (wandle_zum_pdf(u, true)) {
    case office::Ausgang::Fertig:
      return zeige_pdf(spalte, s, true);
    case office::Ausgang::ZuSpaet:
      return zeige_pdf(spalte, s, false);
    case office::Ausgang::KeinProgramm:
    case office::Ausgang::NichtGestartet:
      break;
  }
  return Gezeigt::Nein;
}

// Mails the PDF (made again first where the column wants it); false when the
// mail composer does not open, which is said (by our launcher, or here when
// none is installed).
bool maile(const Spalte& spalte, const Sendung& s) {
  if (pdf_vor_mail(spalte, s)) {
    if (s.ist_html)
      plat::ui::gelungen(plat::files::schreibe_datei_atomar(s.dokument, s.dokumenttext));
    wandle_zum_pdf({office::kWriter, umwandlung(Spalte::Umwandlung::SchlichtesPdf, s), s.pdf, {}},
                   false);
  }
  // The recipient comes from the case (a field named by the index line,
  // whose name is in cMA) or the address table: a value that is no mail
  // address is refused, and nothing is composed.
  const std::string feld = plat::rt::variablen_text("cMA");
  const auto gestartet = office::starte_mail(
      s.mailprogramm, {s.mail_adr == layout::kMailVonHand ? std::string() : s.mail_adr, s.mail_betr,
                       s.mail_body, s.pdf, feld.empty() ? std::string() : "dem Feld 1->" + feld});
  if (!gestartet) {
    benutzer().meldung(gestartet.meldung());
    return false;
  }
  const int r = *gestartet;
  if (r == 0) return true;
  if (r != plat::process::kProgrammFehler)
    benutzer().meldung("Das Mailprogramm " + s.mailprogramm + " ist nicht ordentlich installiert!");
  return false;
}

}  // namespace

bool stelle_zu(const Spalte& spalte, const Sendung& s) {
  const Gezeigt gezeigt = zeige_dokument(spalte, s);
  // A PDF of an earlier case must not go out: the run ends here.
  if (gezeigt == Gezeigt::Abgebrochen) return false;
  // A document the clerk could not see (no program showed it, the converter
  // did not make it, or not in time) is neither offered for mailing nor
  // noted, in whichever program the generator runs.
  if (gezeigt != Gezeigt::Ja) return true;

  // Mail question.
  const bool fragen = spalte.frage_immer || !programm_enthaelt("VOZU");
  const bool mailen =
      fragen &&
      benutzer().frage(plat::text::cp850("Ggf. vorher ausfüllen und dann:") + zeilenumbruch() +
                           "mailen = Ja --- abbrechen = NEIN",
                       plat::text::cp850("Möchten Sie das Formular mailen an ") + s.mail_adr + "?");
  if (mailen) {
    // A form whose mail did not go out is not noted as sent.
    if (!maile(spalte, s)) return true;
  } else if (spalte.nein_ohne_notiz || !programm_enthaelt("VOZU.EXE")) {
    return true;
  }
  fall::notiz_eintragen(s.notiz_bez);
  return true;
}

}  // namespace docgen::forms
