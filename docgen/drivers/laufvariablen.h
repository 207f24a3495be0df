// The run variables that the individual-text drivers create for every
// template they fill, also for the layout command and the template check of
// the runner, so that a template is read there as the driver reads it.
#pragma once

namespace plat::rt {
class Rahmen;
}

namespace docgen::drivers {

// Creates in `rahmen`: cBuero (the host's cBU5 without its first word),
// cRufnummer (cBU6) and cHeute (today as dd.mm.yy).
void erzeuge_buero_variablen(plat::rt::Rahmen& rahmen);

}  // namespace docgen::drivers
