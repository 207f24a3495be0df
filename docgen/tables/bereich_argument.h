// The work area a parameter of the table utilities names.
#pragma once

#include "platform/runtime/value.h"

namespace docgen {

// Left out: the selected area; a number: that area (0 outside 1 to 250); a
// text: the area of that alias or number text (0 when none).
int bereich_argument(const plat::rt::Value& v);

}  // namespace docgen
