// The command-line jobs of the e-invoice program besides writing invoices:
//
//   xrechnung --lesbar DATEI [--aus PDF]     readable PDF of any e-invoice (CII, UBL, hybrid PDF)
//   xrechnung --hybrid DATEI.xml [--aus PDF] hybrid e-invoice (PDF/A-3 with the XML inside)
//
// Without --aus the PDF goes beside DATEI under its name with ".pdf" (and
// "_lesbar.pdf" where that would be DATEI itself). Each prints the written
// path and returns 0, or prints a German message naming the file on standard
// error, writes nothing and returns 2.
#pragma once

#include <filesystem>
#include <optional>

namespace einvoice::lesbar {

int lesbar_befehl(const std::filesystem::path& datei,
                  const std::optional<std::filesystem::path>& aus);
int hybrid_befehl(const std::filesystem::path& datei,
                  const std::optional<std::filesystem::path>& aus);

// Where the PDF for `datei` goes when no --aus is given.
std::filesystem::path standard_ausgabe(const std::filesystem::path& datei);

}  // namespace einvoice::lesbar
