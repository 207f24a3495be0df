// Replacing every occurrence of a text in a text.
#pragma once

#include <string>
#include <string_view>

namespace plat::text {

// `text` with every occurrence of `was` replaced by `durch`, searched from the
// front and never inside a replacement already made ("aa" -> "a" in "aaaa"
// gives "aa"). An empty `was` leaves the text as it is.
std::string alle_ersetzt(std::string_view text, std::string_view was, std::string_view durch);

}  // namespace plat::text
