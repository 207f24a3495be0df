// layout FILE [--font FACE] [--size PT] [--zeile CM] [--variante 01]: the
// definition text FILE (Windows-1252, "-" for standard input) laid out as
// positioned fields; the container markup appended is written to standard
// output in Windows-1252. The filling mode is the variable cAusfuell ("PDF"
// unless set otherwise, e.g. with --set cAusfuell=HTML); cBuero, cRufnummer
// and cHeute are there as in the driver.
#include <iostream>

#include "apps/docgen/befehle.h"
#include "docgen/drivers/laufvariablen.h"
#include "docgen/layout/variposition.h"
#include "platform/expr/fehler.h"
#include "platform/runtime/variablen.h"

namespace docgen::lauf {

int layout_befehl(const std::vector<std::string>& argumente) {
  std::string font = "Times New Roman";
  std::string groesse = "10";
  std::string zeile = "0.5cm";
  bool variante_01 = false;
  for (std::size_t i = 1; i < argumente.size(); i += 2) {
    const std::string& name = argumente[i];
    if (i + 1 >= argumente.size()) {
      std::cerr << "docgen: Nach " << name << " fehlt der Wert\n";
      return kAufrufFehler;
    }
    const std::string& wert = argumente[i + 1];
    if (name == "--font") {
      font = wert;
    } else if (name == "--size") {
      groesse = wert;
    } else if (name == "--zeile") {
      zeile = wert;
    } else if (name == "--variante" && (wert == "01" || wert == "1")) {
      variante_01 = wert == "01";
    } else if (name == "--variante") {
      std::cerr << "docgen: --variante kennt 1 und 01, nicht \"" << wert << "\"\n";
      return kAufrufFehler;
    } else {
      std::cerr << "docgen: layout kennt --font, --size, --zeile und --variante, nicht " << name
                << "\n";
      return kAufrufFehler;
    }
  }

  std::string text;
  if (const int rc = lies_vorlage(argumente.at(0), text); rc != kErfolg) return rc;

  plat::rt::Rahmen rahmen;
  // cBuero, cRufnummer and cHeute, as the driver creates them.
  drivers::erzeuge_buero_variablen(rahmen);
  if (!plat::rt::variable_sichtbar("cAusfuell")) rahmen.erzeuge("cAusfuell", "PDF");
  std::string container;
  try {
    if (variante_01)
      VariPosition_01(text, container, font, groesse, "", zeile, argumente.at(0));
    else
      VariPosition_1(text, container, font, groesse, "", zeile, argumente.at(0));
  } catch (const plat::expr::AuswertungAbbruch&) {
    return kAusdruckFehler;  // shown and logged already
  }
  return ausgeben_1252(container, "Das Markup");
}

}  // namespace docgen::lauf
