// Sleeping while windows are open. The real clock's sleep, when it runs on the
// window thread, goes on handling paint requests, timers and posted events
// until its time is up, so that a progress bar moves and an uncovered window
// repaints while the program waits. Input from the keyboard and the mouse is
// not taken meanwhile: it stays queued until the program takes events again.
// On any other thread, and without a Qt application, it sleeps plainly.
#pragma once

#include <chrono>

namespace plat::gui {

// Installs that wait for the real clock (plat::process::setze_warten).
// Idempotent; windows and the progress bar call it when they are made.
void zeichnen_beim_schlafen();

// The wait itself, as installed.
void warte_mit_zeichnen(std::chrono::milliseconds dauer);

}  // namespace plat::gui
