// The check of an incoming e-invoice as the program uses it: the command
// `xrechnung --pruefen DATEI`, and the verdict printed on the readable PDF.
// One checker per session (its Java service stays warm between invoices).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "einvoice/pruefen/pruefung.h"
#include "platform/ergebnis/ergebnis.h"

namespace einvoice::pruefen {

// Checks the invoice's XML with the session's checker for the rules folder
// set up (regelordner.h); FehlerArt::Fehlt when none is set.
plat::Ergebnis<Urteil> pruefe_in_sitzung(std::string_view xml);

// `xrechnung --pruefen DATEI` (XML, or a hybrid PDF's XML): prints one line per
// finding and the verdict on standard output, a failure on standard error.
// Returns 0 accepted, 1 rejected, 2 unreadable input, 3 rules or tool missing.
int pruefen_befehl(const std::filesystem::path& datei);

// The lines the readable PDF shows on its first page (UTF-8): the verdict and
// its errors, or why the invoice was not checked; none when no rules folder is
// set up.
std::vector<std::string> pruefvermerk(std::string_view xml);

}  // namespace einvoice::pruefen
