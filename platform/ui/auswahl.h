// The choice seam, beside the user seam (benutzer.h): a window in which the
// person at the desk chooses one entry, by a push button per entry or from a
// list. The generator's choice functions (ButtonFenster, ListboxFenster) ask
// the user seam first for an answer given ahead
// (Benutzer::vorgegebene_wahl); only without one the window is shown here.
//
// Without an installed display (any program that links no windows) a window
// cannot be shown: zeige_auswahl() throws KeineWahl, which names the window.
// The windows (widgets/auswahl) are installed by linking widgets_anzeige.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/wahl_tasten.h"

namespace plat::ui {

struct Auswahl {
  enum class Art { Knoepfe, Liste };
  Art art = Art::Knoepfe;
  std::string fenster;  // the window's function, for messages ("ListboxFenster")
  std::string titel;    // program text (code page 850)
  // The entries as shown, in UTF-8: a list line may hold characters that
  // program text cannot hold (such as "–"); such a line is not `waehlbar`.
  std::vector<std::string> eintraege;
  std::vector<bool> waehlbar;  // one per entry
  void* besitzer = nullptr;    // the owner's drawing area (a QWidget*), or null: the desktop
  // The list only: its width as a share of the owner's, the margin factor
  // (nV) and the list's font by compound name (cBFont; none: the window's).
  double breite = 0.6;
  double rand = 1;
  std::optional<std::string> schrift;
};

struct Gewaehlt {
  enum class Wie {
    Geschlossen,  // the window was closed without a choice
    Esc,          // left with Esc
    Taste,        // Enter or F10 on the focused button or the marked entry
    Klick,        // a click on a button, a double click on an entry
  };
  Wie wie = Wie::Geschlossen;
  int nummer = 0;  // the chosen entry, from 1; 0 for none
  // Shift, Ctrl and Alt as they were held at the choosing event.
  Tastenstand tasten;
};

class Auswahlanzeige {
 public:
  virtual ~Auswahlanzeige() = default;
  // Shows the window modally and returns once it is left.
  virtual Gewaehlt zeige(const Auswahl& a) = 0;
};

// Installs `a` (not owned); null restores the default, which cannot show windows.
void setze_auswahlanzeige(Auswahlanzeige* a);

// Shows the window with the installed display. Throws KeineWahl (benutzer.h)
// when there is none or it has no screen.
Gewaehlt zeige_auswahl(const Auswahl& a);

// The text of that KeineWahl: nobody can choose in the window.
std::string keine_anzeige(const Auswahl& a);

}  // namespace plat::ui
