/*
 * Resolves a work-area argument: nil gives the selected area, a number its whole value within 1 to
 * 250, a text its alias's area, and any other kind 0.
 */
#include "docgen/tables/bereich_argument.h"

#include "platform/runtime/funktionen.h"
#include "platform/tables/arbeitsbereiche.h"

namespace docgen {

int bereich_argument(const plat::rt::Value& v) {
  if (v.ist_nil()) return plat::tables::gewaehlt();
  if (v.ist_zahl()) {
    const long n = plat::rt::bindung::ganz(v.zahl());
    return n >= 1 && n <= 250 ? static_cast<int>(n) : 0;
  }
  if (v.ist_text()) return plat::tables::bereich_von(v.text());
  return 0;
}

}  // namespace docgen
