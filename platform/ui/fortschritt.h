// The progress seam, beside the user seam (benutzer.h): a long job of the
// program shows how far it has got, one step at a time. The job only says
// "open a display over this range", "one step", and ends the display by
// letting it go; how it looks is the installed display's business.
//
//   auto balken = plat::ui::zeige_fortschritt(1, 20);
//   for (...) { ...; balken->schritt(); }
//
// Without an installed display (tests, the runner without windows, any
// program that links no windows) the steps go nowhere. The windows' display
// (widgets/progress) is installed by linking widgets_anzeige.
#pragma once

#include <memory>

namespace plat::ui {

// One open display; it closes when it is destroyed.
class Fortschritt {
 public:
  virtual ~Fortschritt() = default;
  virtual void schritt() = 0;
};

// What opens displays.
class Fortschrittsanzeige {
 public:
  virtual ~Fortschrittsanzeige() = default;
  // A display for the steps from `von` to `bis`, shown from now on.
  virtual std::unique_ptr<Fortschritt> oeffne(int von, int bis) = 0;
};

// Installs `a` (not owned); null restores the default, which shows nothing.
void setze_fortschrittsanzeige(Fortschrittsanzeige* a);

// A display opened by the installed Fortschrittsanzeige; never null.
std::unique_ptr<Fortschritt> zeige_fortschritt(int von, int bis);

}  // namespace plat::ui
