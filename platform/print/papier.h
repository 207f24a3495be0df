// The paper of a printer, as a measuring surface needs it.
//
// Where the system has CUPS and knows the printer, its default media gives
// the paper; otherwise (no CUPS, no such printer, no printer at all) the
// paper is A4 without margins.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace plat::print {

struct Papier {
  std::string drucker;  // the printer's name (UTF-8); "" when no printer is known
  // The paper-size information, eight numbers:
  //   [0], [1]  width and height of the paper in tenths of a millimetre
  //   [2], [3]  left and lower edge of the printable area (tenths of a mm
  //             from the paper's lower left corner)
  //   [4], [5]  right and upper edge of the printable area (the same)
  //   [6], [7]  width and height of the printable area in the printer's pixels
  std::array<long, 8> werte{};
  int dpi = 600;  // the resolution the pixel numbers are counted in
};

// A4 portrait without margins at 600 dpi.
Papier a4();

// The paper of printer `drucker` (UTF-8; "" for the default printer) in the
// orientation given: 2 turns the paper to landscape, anything else leaves it
// upright. The paper bin does not change the size and is not looked at here.
Papier papier(std::string_view drucker, int orientierung);

// The name of the default printer; "" when there is none.
std::string standarddrucker();

}  // namespace plat::print
