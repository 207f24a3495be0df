// Cutting a placeholder of a definition text into its expression and its
// position suffix ("$(1->name,250,1200) " -> "1->name" and "250,1200").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docgen/layout/markup.h"

namespace docgen::layout {

struct Zuschnitt {
  std::string ausdruck;
  std::string positionen;  // the position text, "0,0" for a value without position
};

// The compound form: `e` is the placeholder's text from "(" through ")",
// at least five characters, holding "," or "{||" or "->".
Zuschnitt zuschneiden(std::string_view e, Variante variante);

// The position numbers of a position text: every number before a comma as it
// stands, the last one as the top of the writing line (the number less the
// line height of `zeile_mm` millimetres, whole tenths of a millimetre; 0
// stays 0).
std::vector<double> positionen(std::string_view text, double zeile_mm);

}  // namespace docgen::layout
