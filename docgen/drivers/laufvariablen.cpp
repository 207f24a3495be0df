#include "docgen/drivers/laufvariablen.h"

#include <string>

#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"

namespace docgen::drivers {

void erzeuge_buero_variablen(plat::rt::Rahmen& rahmen) {
  const std::string cBU5 = plat::rt::variablen_text("cBU5");
  const std::size_t blank = cBU5.find(' ');
  rahmen.erzeuge("cBuero",
                 plat::rt::Value(blank == std::string::npos ? cBU5 : cBU5.substr(blank + 1)));
  rahmen.erzeuge("cRufnummer", plat::rt::Value(plat::rt::variablen_text("cBU6")));
  rahmen.erzeuge("cHeute", plat::rt::Value(plat::process::heute().dtoc(true)));
}

}  // namespace docgen::drivers
