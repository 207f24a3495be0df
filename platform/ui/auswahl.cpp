/*
 * Shows a choice window through a display that is installed from outside, or throws KeineWahl when
 * none is installed.
 */
#include "platform/ui/auswahl.h"

#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace plat::ui {
namespace {

// The installed display is not owned; null means none.
Auswahlanzeige* anzeige = nullptr;

}  // namespace

void setze_auswahlanzeige(Auswahlanzeige* a) { anzeige = a; }

std::string keine_anzeige(const Auswahl& a) {
  return "Ohne Bildschirm kann niemand im Auswahlfenster " + a.fenster + " (\"" + a.titel +
         plat::text::cp850("\") wählen, und es ist keine Wahl vorgegeben.");
}

Gewaehlt zeige_auswahl(const Auswahl& a) {
  // Without a display, the exception text names the window and its title.
  if (!anzeige) throw KeineWahl(keine_anzeige(a));
  return anzeige->zeige(a);
}

}  // namespace plat::ui
