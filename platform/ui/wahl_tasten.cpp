/*
 * The keys of the last choice live in file-wide state. Each WahlTastenRahmen saves that state when
 * it is constructed, clears it, and restores it when destroyed, so nested frames see only their
 * own choices.
 */
#include "platform/ui/wahl_tasten.h"

namespace plat::ui {
namespace {

bool offen = false;
Tastenstand gemerkt;

}  // namespace

bool Tastenstand::hat(Taste taste) const {
  switch (taste) {
    case Taste::Shift:
      return shift;
    case Taste::Ctrl:
      return ctrl;
    case Taste::Alt:
      return alt;
  }
  // Reached only for a Taste value outside the three cases.
  return false;
}

WahlTastenRahmen::WahlTastenRahmen() : vorher_(gemerkt), war_offen_(offen) {
  offen = true;
  gemerkt = {};
}

WahlTastenRahmen::~WahlTastenRahmen() {
  gemerkt = vorher_;
  offen = war_offen_;
}

void merke_wahltasten(const Tastenstand& tasten) {
  if (offen) gemerkt = tasten;
}

Tastenstand wahltasten() { return offen ? gemerkt : Tastenstand{}; }

bool gehalten(Taste taste) { return wahltasten().hat(taste) || benutzer().gedrueckt(taste); }

}  // namespace plat::ui
