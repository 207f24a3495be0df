// The program's own message window (bestattung-meldung), for a program run
// without a window of its own, from the desktop or by the host: a clerk has no
// terminal to read standard error on.
//
//   if (!zeige_im_meldungsfenster("E-Rechnung anzeigen", text)) ...   // standard error only
#pragma once

#include <string>

namespace plat::process {

// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY).
bool bildschirm_genannt();

// With a display named, starts the message window with `titel` and `text`
// (UTF-8) and returns at once: the office's at "C:\Program Files\Bestattung"
// where the drive is set up, else the one installed beside the running
// program. False when none could be started.
bool zeige_im_meldungsfenster(const std::string& titel, const std::string& text);

}  // namespace plat::process
