// Names that the table utilities turn into paths below C:\DERA.
#pragma once

#include <string_view>

namespace docgen {

// Raises a run-time error naming `name` when it leads out of C:\DERA (a
// drive, a root, ".."), before anything is written: "SwapDB: Die Zieltabelle
// ..\X.DBF führt aus C:\DERA hinaus; es wurde nichts geschrieben." `funktion`
// and `was` name the function and the argument (program text).
void pruefe_dera_name(std::string_view funktion, std::string_view was, std::string_view name);

}  // namespace docgen
