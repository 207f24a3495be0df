/*
 * Fails with Fehlt when the case record in work area 1 is marked deleted, naming the case by its
 * numeric auftrnr.
 */
#include "docgen/fall/geloescht.h"

#include <string>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/programmtext.h"
#include "platform/text/zahl.h"

namespace docgen::fall {

plat::Erfolg nicht_geloescht() {
  plat::tables::Tabelle* fall = plat::tables::tabelle(1);
  if (!fall || !fall->geloescht()) return {};
  std::string name;
  if (fall->feld_pos("auftrnr") > 0) {
    const plat::rt::Value nr = fall->lese("auftrnr");
    if (nr.ist_zahl()) name = plat::text::zahl_ohne_breite(nr.zahl(), 0);
  }
  // Without a numeric auftrnr, the record number names the case, e.g. "in Satz 7".
  if (name.empty()) name = "in Satz " + std::to_string(fall->recno());
  return plat::fehler(
      plat::FehlerArt::Fehlt,
      "Der Fall " + name + plat::text::cp850(" ist gelöscht. Es wird kein Dokument geschrieben."));
}

}  // namespace docgen::fall
