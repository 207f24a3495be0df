#include "docgen/office/warte_balken.h"

#include "platform/gui/koordinaten.h"
#include "widgets/progress/progressbar.h"

namespace docgen::office {

WarteBalken::WarteBalken()
    : balken_(std::make_unique<widgets::ProgressBar>(
          nullptr, nullptr, plat::gui::Punkt{400, 350},
          plat::gui::Groesse{plat::gui::desktop_groesse().breite - 800, 24})) {
  balken_->create();
  balken_->color = 5;
  balken_->minimum(1);
  balken_->maximum(20);
}

WarteBalken::~WarteBalken() { balken_->destroy(); }

void WarteBalken::schritt() { balken_->increment(); }

}  // namespace docgen::office
