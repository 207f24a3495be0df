#include "docgen/office/umwandlung.h"

#include <memory>

#include "platform/files/dateien.h"
#include "platform/process/uhr.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"
#include "platform/ui/fortschritt.h"

namespace docgen::office {
namespace {

bool installiert(std::string_view programm) { return plat::files::datei_existiert(programm); }

// The wait itself, the bar (when there is one) moving 21 steps over the bound.
bool warte(const Umwandlung& u, const Warten& w, plat::process::Uhr::Zeitpunkt start,
           plat::ui::Fortschritt* balken) {
  const auto fertig = [&] {
    return w.art == Warten::Art::Vorhanden ? plat::files::datei_existiert(u.ziel)
                                           : datei_neu_seit(u.ziel, start);
  };
  if (!balken) return warte_bis(fertig, w.grenze, w.blick, {}, u.ziel);
  int schritte = 1;
  balken->schritt();
  return warte_bis(
      fertig, w.grenze, w.blick,
      [&](double anteil) {
        for (const int soll = 1 + static_cast<int>(anteil * 21); schritte < soll && schritte <= 21;
             ++schritte)
          balken->schritt();
      },
      u.ziel);
}

}  // namespace

Ausgang wandle_um(const Umwandlung& u, const Warten& w) {
  if (w.programm_pruefen && !installiert(u.programm)) {
    plat::ui::benutzer().meldung(kKeinLibreOffice);
    return Ausgang::KeinProgramm;
  }
  const auto start = plat::process::uhr().jetzt();
  // The waiting bar: at (400, 350) on the desktop, 20 steps.
  std::unique_ptr<plat::ui::Fortschritt> balken;
  if (w.balken) balken = plat::ui::zeige_fortschritt(1, 20);
  if (starte(u.programm, u.parameter, true) != 0) {
    // A file at the program's path that will not run: for the user, the same
    // as none.
    if (w.programm_pruefen) plat::ui::benutzer().meldung(kKeinLibreOffice);
    return Ausgang::NichtGestartet;
  }
  for (const std::string& weitere : u.danach) starte(u.programm, weitere, true);
  if (!w.meldung.empty()) plat::ui::benutzer().meldung(w.meldung);
  return warte(u, w, start, balken.get()) ? Ausgang::Fertig : Ausgang::ZuSpaet;
}

std::string_view adobe_programm(std::string_view letztes) {
  for (const std::string_view programm : {kReaderDC, kAcrobatDC, letztes})
    if (!programm.empty() && installiert(programm)) return programm;
  return {};
}

Anzeige zeige_mit_adobe(std::string_view parameter, std::string_view letztes) {
  const std::string_view programm = adobe_programm(letztes);
  if (programm.empty()) {
    plat::ui::benutzer().meldung("Der Adobe Reader DC ist nicht ordentlich installiert!");
    return Anzeige::KeinProgramm;
  }
  return starte_mit_antwort(programm, parameter) == 0 ? Anzeige::Gezeigt : Anzeige::Fehler;
}

std::string pdf_gespeichert(std::string_view pdf) {
  return plat::text::cp850("Die PDF-Datei ist gespeichert: ") + std::string(pdf) + "\r\n" +
         plat::text::cp850(
             "Sie können sie dort öffnen oder ausdrucken, sobald ein PDF-Programm "
             "eingerichtet ist.");
}

}  // namespace docgen::office
