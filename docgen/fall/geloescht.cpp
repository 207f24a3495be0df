#include "docgen/fall/geloescht.h"

#include <string>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/programmtext.h"
#include "platform/text/zahl.h"
#include "platform/ui/benutzer.h"

namespace docgen::fall {

bool geloescht_gemeldet() {
  plat::tables::Tabelle* fall = plat::tables::tabelle(1);
  if (!fall || !fall->geloescht()) return false;
  std::string name;
  if (fall->feld_pos("auftrnr") > 0) {
    const plat::rt::Value nr = fall->lese("auftrnr");
    if (nr.ist_zahl()) name = plat::text::zahl_ohne_breite(nr.zahl(), 0);
  }
  if (name.empty()) name = "in Satz " + std::to_string(fall->recno());
  plat::ui::benutzer().meldung(
      "Der Fall " + name + plat::text::cp850(" ist gelöscht. Es wird kein Dokument geschrieben."));
  return true;
}

}  // namespace docgen::fall
