#include "docgen/forms/warte_balken.h"

namespace docgen::formen {

WarteBalken::WarteBalken() = default;
WarteBalken::~WarteBalken() = default;
void WarteBalken::schritt() { ++schritte_; }

}  // namespace docgen::formen
