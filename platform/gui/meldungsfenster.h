// A message box of its own for a program that has no window open: the
// launchers' message window and the e-invoice viewer's failures from the
// desktop show their messages in it.
//
//   plat::gui::meldungsfenster(argc, argv, titel, text);   // returns once confirmed
//
// BT_MELDUNG_PROTOKOLL=FILE is the scripted user of the tests: the box is
// shown, its title and text are appended to FILE (one line, tab between) and it
// is confirmed at once. On Qt's offscreen platform without it nobody could
// confirm the box: the text goes to standard error instead.
#pragma once

#include <string>

namespace plat::gui {

// Shows `text` under `titel` (both program text, code page 850) in a modal box
// with one OK button. Makes the QApplication itself: none may exist yet.
void meldungsfenster(int argc, char** argv, const std::string& titel, const std::string& text);

}  // namespace plat::gui
