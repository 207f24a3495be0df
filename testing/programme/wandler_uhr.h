// A virtual clock for tests of code that waits for a converter's file: whoever
// is installed as `nach_schlaf` plays the converter and runs after each sleep,
// with the clock's new time, so it can write the file once enough time passed.
#pragma once

#include <functional>

#include "platform/process/uhr.h"

namespace bt::test {

class WandlerUhr : public plat::process::VirtuelleUhr {
 public:
  using VirtuelleUhr::VirtuelleUhr;
  std::function<void(Zeitpunkt)> nach_schlaf;
  void schlafe(long hundertstel) override {
    VirtuelleUhr::schlafe(hundertstel);
    if (nach_schlaf) nach_schlaf(jetzt());
  }
};

}  // namespace bt::test
