// Colours the program asks for by number.
#pragma once

#include <QColor>

namespace plat::gui {

// The system colour the entry fields and text edits use (system colour code
// -47 of the program): a pale cream that sets the fields off on a light
// desktop theme and keeps black text easy to read.
inline constexpr long FARBE_EINGABE = -47;

// A colour by the program's number: -2 white, -1 black, 0 the background
// (white), 1 blue, 2 red, 3 pink, 4 green, 5 cyan, 6 yellow, 7 light grey
// (the windows' neutral background), 8 dark grey, 9 dark blue, 10 dark red,
// 11 dark pink, 12 dark green, 13 dark cyan, 14 brown, 15 pale grey; -47 the
// entry colour above. Any other number gives an invalid colour.
QColor farbe(long code);

}  // namespace plat::gui
