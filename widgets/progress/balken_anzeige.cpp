/*
 * Implements the Qt progress display: oeffne gives each job a Balken, which creates a ProgressBar
 * on the desktop and sets its colour and range, advances it by one per schritt, and destroys it
 * when it goes.
 */
#include "widgets/progress/balken_anzeige.h"

#include "platform/gui/koordinaten.h"
#include "widgets/progress/progressbar.h"

namespace widgets {
namespace {

class Balken final : public plat::ui::Fortschritt {
 public:
  Balken(int von, int bis)
      : balken_(nullptr, nullptr, plat::gui::Punkt{400, 350},
                plat::gui::Groesse{plat::gui::desktop_groesse().breite - 800, 24}) {
    // create comes before the range, because the range assignments derive every from the squares
    // that create takes from the size.
    balken_.create();
    balken_.color = 5;
    balken_.minimum(von);
    balken_.maximum(bis);
  }
  ~Balken() override { balken_.destroy(); }
  Balken(const Balken&) = delete;
  Balken& operator=(const Balken&) = delete;

  void schritt() override { balken_.increment(); }

 private:
  ProgressBar balken_;
};

}  // namespace

std::unique_ptr<plat::ui::Fortschritt> BalkenAnzeige::oeffne(int von, int bis) {
  return std::make_unique<Balken>(von, bis);
}

}  // namespace widgets
