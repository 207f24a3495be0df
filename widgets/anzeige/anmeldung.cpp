// Linked into a program (object library widgets_anzeige), the windows become
// the displays of the progress and choice seams before main() runs: the
// progress bar (widgets/progress) and the choice windows (widgets/auswahl).
// A program that links no windows keeps the seams' defaults: no progress
// display, and a choice without an answer given ahead fails with KeineWahl.
#include "platform/ui/auswahl.h"
#include "platform/ui/fortschritt.h"
#include "widgets/auswahl/auswahlfenster.h"
#include "widgets/progress/balken_anzeige.h"

namespace {

widgets::BalkenAnzeige balken;
widgets::Auswahlfenster auswahlfenster;

[[maybe_unused]] const bool angemeldet = [] {
  plat::ui::setze_fortschrittsanzeige(&balken);
  plat::ui::setze_auswahlanzeige(&auswahlfenster);
  return true;
}();

}  // namespace
