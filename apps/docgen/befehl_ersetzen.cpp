// replace FILE: the template FILE (Windows-1252, "-" for standard input) with
// every placeholder replaced, written to standard output in Windows-1252, as
// the drivers read templates and write documents.
#include "apps/docgen/befehle.h"
#include "docgen/placeholders/platzhalter.h"
#include "platform/expr/fehler.h"

namespace docgen::lauf {

int replace_befehl(const std::vector<std::string>& argumente) {
  std::string text;
  if (const int rc = lies_vorlage(argumente.at(0), text); rc != kErfolg) return rc;

  std::string ergebnis;
  try {
    ergebnis = docgen::VariFunkErsatz_1(text);
  } catch (const plat::expr::AuswertungAbbruch&) {
    return kAusdruckFehler;  // shown and logged already
  }

  return ausgeben_1252(ergebnis, "Der ersetzte Text");
}

}  // namespace docgen::lauf
