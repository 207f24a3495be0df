/*
 * zeige_fortschritt asks the installed display, if any, and falls back to a Stumm that ignores
 * every step when none is installed or oeffne returns null.
 */
#include "platform/ui/fortschritt.h"

namespace plat::ui {
namespace {

class Stumm final : public Fortschritt {
 public:
  void schritt() override {}
};

Fortschrittsanzeige* anzeige = nullptr;

}  // namespace

void setze_fortschrittsanzeige(Fortschrittsanzeige* a) { anzeige = a; }

std::unique_ptr<Fortschritt> zeige_fortschritt(int von, int bis) {
  if (anzeige) {
    if (auto f = anzeige->oeffne(von, bis)) return f;
  }
  return std::make_unique<Stumm>();
}

}  // namespace plat::ui
