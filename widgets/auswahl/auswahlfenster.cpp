/*
 * Fails with KeineWahl when there is no QApplication; otherwise a Liste choice opens the list
 * window, and any other kind opens the button window.
 */
#include "widgets/auswahl/auswahlfenster.h"

#include "widgets/auswahl/fenster_gemeinsam.h"

namespace widgets {

plat::ui::Gewaehlt Auswahlfenster::zeige(const plat::ui::Auswahl& a) {
  auswahl::anzeige_noetig(a);
  return a.art == plat::ui::Auswahl::Art::Liste ? auswahl::listen_fenster(a)
                                                : auswahl::knopf_fenster(a);
}

}  // namespace widgets
