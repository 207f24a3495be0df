// Modification times of files at full precision (what the file system keeps,
// nanoseconds on ext4), as points of the system clock, so that they compare
// with the clock seam's time (platform/process/uhr.h).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace plat::files {

using Zeitpunkt = std::chrono::system_clock::time_point;

// nullopt when the file does not exist or cannot be examined.
[[nodiscard]] std::optional<Zeitpunkt> aenderungszeit(std::string_view windows_pfad);

// Sets the modification time (and the access time) of an existing file;
// false when that fails.
[[nodiscard]] bool setze_aenderungszeit(std::string_view windows_pfad, Zeitpunkt zeit);

}  // namespace plat::files
