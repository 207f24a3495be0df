// The progress bar shown while the delivery waits for a PDF: at (400, 350) on
// the desktop, the desktop's width less 800 wide, 24 high, colour 5, range 1
// to 20. It exists from construction to destruction.
#pragma once

#include <memory>

namespace widgets {
class ProgressBar;
}

namespace docgen::office {

class WarteBalken {
 public:
  WarteBalken();
  ~WarteBalken();
  WarteBalken(const WarteBalken&) = delete;
  WarteBalken& operator=(const WarteBalken&) = delete;
  void schritt();

 private:
  std::unique_ptr<widgets::ProgressBar> balken_;
};

}  // namespace docgen::office
