// The run variables that the individual-text drivers create for every
// template they fill, also for the layout command and the template check of
// the runner, so that a template is read there as the driver reads it.
#pragma once

#include <optional>
#include <string>

#include "docgen/drivers/inditext_index.h"

namespace plat::rt {
class Rahmen;
}

namespace docgen::drivers {

// Creates in `rahmen`: cBuero (the host's cBU5 without its first word),
// cRufnummer (cBU6) and cHeute (today as dd.mm.yy).
void erzeuge_buero_variablen(plat::rt::Rahmen& rahmen);

// What a run of Inditext_1 shows its templates beyond the office's
// variables: the filling mode, the template's first placeholder, the
// document folder's letter and, for the program of several offices, the
// office the case belongs to.
struct Laufwerte {
  std::string cAusfuell = "PDF";
  std::string cVariable;
  std::string cFAVp;
  std::optional<Buero> buero;  // replaces cBuero and cRufnummer
};

// Creates in `rahmen` the office's variables (above) and cAusfuell,
// cVariable, cFAVp, cMA and the background names cFormularPNG, cFormularJPG,
// cFormularPDF and cFormularDOC (empty), as Inditext_1 does.
void erzeuge_laufvariablen(plat::rt::Rahmen& rahmen, const Laufwerte& werte);

}  // namespace docgen::drivers
