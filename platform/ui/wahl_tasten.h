// Modifier keys taken with a choice. The choice windows keep the state of
// Shift, Ctrl and Alt at the event that made the choice (Enter, F10, a click
// or double click): a quick typist, or any scripted key press, lets go of the
// keys before the window has closed, and the caller tests them only after.
//
// A run that chooses and then tests the keys opens a WahlTastenRahmen; inside
// it gehalten() counts a key as held when it was held at the last choice made
// in the frame or is held at the moment of the test.
//
//   plat::ui::WahlTastenRahmen rahmen;
//   const int n = ListboxFenster(...);           // records the keys of the choice
//   if (plat::ui::gehalten(plat::ui::Taste::Shift)) ...
#pragma once

#include "platform/ui/benutzer.h"

namespace plat::ui {

// The modifier keys held at one moment.
struct Tastenstand {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;

  bool hat(Taste taste) const;
  bool operator==(const Tastenstand&) const = default;
};

// The frame of a run in which the keys of a choice count. Frames nest; each
// starts with no keys and gives the outer frame's keys back when it ends.
class WahlTastenRahmen {
 public:
  WahlTastenRahmen();
  ~WahlTastenRahmen();
  WahlTastenRahmen(const WahlTastenRahmen&) = delete;
  WahlTastenRahmen& operator=(const WahlTastenRahmen&) = delete;

 private:
  Tastenstand vorher_;
  bool war_offen_;
};

// Keeps the keys of a choice for the innermost open frame; without a frame
// they are not kept (nobody tests them as the choice's).
void merke_wahltasten(const Tastenstand& tasten);

// The keys of the last choice in the open frame (none without one).
Tastenstand wahltasten();

// Held at the last choice in the open frame, or held now (Benutzer::gedrueckt).
bool gehalten(Taste taste);

}  // namespace plat::ui
