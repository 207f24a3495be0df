/*
 * Fills a frame with the office's variables and then with one run's values. When the run names an
 * office, its name and phone replace the two office variables just created.
 */
#include "docgen/drivers/laufvariablen.h"

#include <string>

#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"

namespace docgen::drivers {

using plat::rt::Value;

void erzeuge_buero_variablen(plat::rt::Rahmen& rahmen) {
  const std::string cBU5 = plat::rt::variablen_text("cBU5");
  // cBU5 without its first word: "Bestattungshaus Sonnenschein" gives "Sonnenschein", and a value
  // with no blank is kept whole.
  const std::size_t blank = cBU5.find(' ');
  rahmen.erzeuge("cBuero", Value(blank == std::string::npos ? cBU5 : cBU5.substr(blank + 1)));
  rahmen.erzeuge("cRufnummer", Value(plat::rt::variablen_text("cBU6")));
  rahmen.erzeuge("cHeute", Value(plat::process::heute().dtoc(true)));
}

void erzeuge_laufvariablen(plat::rt::Rahmen& rahmen, const Laufwerte& werte) {
  erzeuge_buero_variablen(rahmen);
  rahmen.erzeuge("cAusfuell", Value(werte.cAusfuell));
  rahmen.erzeuge("cVariable", Value(werte.cVariable));
  for (const char* name : {"cFormularPNG", "cFormularJPG", "cFormularPDF", "cFormularDOC"})
    rahmen.erzeuge(name, Value(""));
  rahmen.erzeuge("cFAVp", Value(werte.cFAVp));
  rahmen.erzeuge("cMA", Value(""));
  // This comes after erzeuge_buero_variablen, so these values overwrite cBuero and cRufnummer.
  if (werte.buero) {
    plat::rt::setze_variable("cBuero", Value(werte.buero->cBuero));
    plat::rt::setze_variable("cRufnummer", Value(werte.buero->cRufnummer));
  }
}

}  // namespace docgen::drivers
