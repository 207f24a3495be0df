/*
 * Turns cZeileCM and cFSize into a line height in millimetres.
 */
#include "docgen/layout/dokumentparameter.h"

#include "docgen/placeholders/texthilfen.h"

namespace docgen::layout {

double zeilenhoehe_mm(std::string_view cZeileCM, std::string_view cFSize) {
  const double v = val(cZeileCM);
  const double schrift_mm = val(cFSize) * kMmProPunkt;
  // With the defaults "0.14" and "18pt": 18 × 0.352778 ≈ 6.35 mm, and 0.14 × 6.35 × 10 ≈ 8.9 mm;
  // "0.49" gives 4.9 mm.
  return (v < 0.2 ? v * schrift_mm : v) * 10;
}

}  // namespace docgen::layout
