// The size of an image file in pixels, read from its header.
#pragma once

#include <filesystem>
#include <optional>

namespace plat::print {

struct Bildgroesse {
  int breite = 0;
  int hoehe = 0;
};

// The width and height of the image in `datei` (any format Qt reads; only
// the header is read). nullopt when the file is missing or no readable image.
std::optional<Bildgroesse> bildgroesse(const std::filesystem::path& datei);

}  // namespace plat::print
