/*
 * Builds the argument texts for the office conversions, viewers and command processor, and starts
 * programs through the platform process layer. The conversion texts share one pattern in which the
 * output folder is quoted and the source path is not; zu_png quotes neither. starte and
 * starte_mit_antwort put in the values of &name marks before starting, while starte_mail passes
 * the compose text unchanged.
 */
#include "docgen/office/aufrufe.h"

#include "platform/expr/expr.h"
#include "platform/process/programm.h"
#include "platform/runtime/variablen.h"
#include "platform/text/gross_klein.h"

namespace docgen::office {
namespace {

std::string s(std::string_view v) { return std::string(v); }

std::string konvertierung(std::string_view ziel, std::string_view ordner, std::string_view quelle) {
  return " --headless --convert-to " + s(ziel) + " --outdir \"" + s(ordner) + "\" " + s(quelle);
}

// The tail is upper-cased with gross850 and compared as given, so endung must be written in upper
// case; a source ending in .pdf or .Pdf matches .PDF.
bool endet_mit_gross(std::string_view text, std::string_view endung) {
  return text.size() >= endung.size() &&
         plat::text::gross850(text.substr(text.size() - endung.size())) == endung;
}

}  // namespace

std::string mail_programm() {
  return plat::rt::variablen_text("cDatver") + "ThunderbirdPortable\\ThunderbirdPortable.exe";
}

std::string pdf_mit_feldern(std::string_view ordner, std::string_view quelle) {
  // The filter text is wrapped in quotes so that, with its escaped inner quotes, it stays one
  // argument.
  return konvertierung("\"" + s(kFilterFormularfelder) + "\"", ordner, quelle);
}

std::string pdf_alle_seiten(std::string_view ordner, std::string_view quelle) {
  return konvertierung("\"" + s(kFilterAlleSeiten) + "\"", ordner, quelle);
}

std::string pdf_einfach(std::string_view ordner, std::string_view quelle) {
  return konvertierung("pdf:\"writer_pdf_Export\"", ordner, quelle);
}

std::string zu_odt(std::string_view ordner, std::string_view quelle) {
  return konvertierung("odt", ordner, quelle);
}

std::string zu_png(std::string_view ordner, std::string_view quelle) {
  return " --headless --convert-to png --outdir " + s(ordner) + " " + s(quelle);
}

std::string_view png_programm(std::string_view quelle) {
  return endet_mit_gross(quelle, ".PDF") ? kDraw : kWriter;
}

std::string pdf_zeigen_n(std::string_view pdf) { return " /N " + s(pdf); }

std::string notepad(std::string_view datei) { return " /C START Notepad " + s(datei); }

std::string ordner_anlegen(std::string_view ordner) { return "/C MD " + s(ordner); }

int starte(std::string_view programm, std::string_view parameter, bool asynchron) {
  return plat::process::starte_programm(programm, plat::expr::namen_ersetzen(parameter), asynchron);
}

// An empty program name leaves the choice of command processor to starte_programm.
int befehl(std::string_view parameter, bool asynchron) { return starte("", parameter, asynchron); }

int starte_mit_antwort(std::string_view programm, std::string_view parameter, bool bis_zum_ende) {
  // With bis_zum_ende the call waits until the program ends; otherwise the answer is awaited for
  // kAntwortZeit, 5000 ms.
  return plat::process::starte_mit_antwort(
      programm, plat::expr::namen_ersetzen(parameter),
      bis_zum_ende ? plat::process::kBisZumEnde : kAntwortZeit);
}

plat::Ergebnis<int> starte_mail(std::string_view programm, const plat::process::Mailauftrag& m) {
  auto text = plat::process::compose_text(m);
  // A refused recipient or attachment returns the compose error, and nothing is started.
  if (!text) return std::move(text).fehler();
  return plat::process::starte_mit_antwort(programm, *text, kAntwortZeit);
}

}  // namespace docgen::office
