// The choice windows on Qt: the display of the choice seam
// (platform/ui/auswahl.h) as modal TzDialogs, placed and sized from the
// owner's drawing area, that run their own event loop until a choice is made
// or the window is closed. Installed by linking widgets_anzeige.
#pragma once

#include "platform/ui/auswahl.h"

namespace widgets {

class Auswahlfenster final : public plat::ui::Auswahlanzeige {
 public:
  // Without a QApplication no window can be shown: KeineWahl.
  plat::ui::Gewaehlt zeige(const plat::ui::Auswahl& a) override;
};

}  // namespace widgets
