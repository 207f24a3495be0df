// The progress seam's display on Qt (platform/ui/fortschritt.h): a
// ProgressBar over the middle of the desktop, at (400, 350), the desktop's
// width less 800 wide, 24 high, colour 5, over the range asked for. It exists
// while the job holds its display. Without a display the bar only counts.
// Installed by linking widgets_anzeige.
#pragma once

#include "platform/ui/fortschritt.h"

namespace widgets {

class BalkenAnzeige final : public plat::ui::Fortschrittsanzeige {
 public:
  std::unique_ptr<plat::ui::Fortschritt> oeffne(int von, int bis) override;
};

}  // namespace widgets
