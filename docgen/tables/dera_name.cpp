/*
 * Guards the table utilities' target names: when the path check says a name leaves C:\DERA, a
 * run-time error names the function, the argument and the name; otherwise it returns with no
 * effect.
 */
#include "docgen/tables/dera_name.h"

#include <string>

#include "platform/files/pfad.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/text/programmtext.h"

namespace docgen {

void pruefe_dera_name(std::string_view funktion, std::string_view was, std::string_view name) {
  if (!plat::files::verlaesst_ordner(name)) return;
  throw plat::rt::Laufzeitfehler(std::string(funktion) + ": " + std::string(was) + " " +
                                 std::string(name) +
                                 plat::text::cp850(" führt aus C:\\DERA hinaus; es wurde nichts "
                                                   "geschrieben."));
}

}  // namespace docgen
