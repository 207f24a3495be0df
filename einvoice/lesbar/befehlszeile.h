// The command-line jobs of the e-invoice program besides writing invoices:
//
//   xrechnung --lesbar DATEI [--aus PDF]     readable PDF of any e-invoice (CII, UBL, hybrid PDF)
//   xrechnung --hybrid DATEI.xml [--aus PDF] hybrid e-invoice (PDF/A-3 with the XML inside)
//
// Without --aus the readable PDF goes beside DATEI under its name with ".pdf"
// ("_lesbar.pdf" where that would be DATEI itself), the hybrid under its name
// with "_hybrid.pdf"; a file of that name is never replaced: the PDF then gets
// the first free name with "_2", "_3" ... and standard error says so. A file
// named by --aus is replaced, and standard error says that too. Each prints
// the written path and returns 0, or prints a German message naming the file
// on standard error, writes nothing and returns 2.
#pragma once

#include <filesystem>
#include <optional>

namespace einvoice::lesbar {

int lesbar_befehl(const std::filesystem::path& datei,
                  const std::optional<std::filesystem::path>& aus);
int hybrid_befehl(const std::filesystem::path& datei,
                  const std::optional<std::filesystem::path>& aus);

// Where the readable PDF and the hybrid of `datei` go when no --aus is given
// (before a free name is looked for).
std::filesystem::path standard_ausgabe(const std::filesystem::path& datei);
std::filesystem::path hybrid_ausgabe(const std::filesystem::path& datei);

// `wunsch` when no file or folder has that name, else the first free name with
// "_2", "_3" ... before the extension.
std::filesystem::path freier_name(const std::filesystem::path& wunsch);

}  // namespace einvoice::lesbar
