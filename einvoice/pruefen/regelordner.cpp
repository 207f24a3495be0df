/*
 * Finds the folder holding the invoice check rules. A non-empty environment variable wins
 * outright. Otherwise the settings file is read line by line and the first line whose key is
 * "regeln", in any letter case, decides the result. A value starting with a drive letter is passed
 * through plat::files::host_pfad, and any other value is used as it is.
 */
#include "einvoice/pruefen/regelordner.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "platform/files/dateien.h"
#include "platform/files/pfad.h"

namespace einvoice::pruefen {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines lose their CR; a line of
// only such characters becomes empty.
std::string getrimmt(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(a, e - a + 1);
}

// True for a drive letter, a colon and either slash, e.g. "K:\regeln" or "k:/regeln"; "K:" alone
// has fewer than three characters and fails.
bool windows_pfad(const std::string& s) {
  return s.size() >= 3 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':' &&
         (s[2] == '\\' || s[2] == '/');
}

}  // namespace

std::optional<std::filesystem::path> regelordner() {
  // The path is returned without checking that it exists.
  if (const char* e = std::getenv("BT_XRECHNUNG_REGELN"); e && *e) return std::filesystem::path(e);
  if (!plat::files::datei_existiert(kEinstellungen)) return std::nullopt;
  const std::optional<std::string> text = plat::files::lies_datei(kEinstellungen);
  if (!text) return std::nullopt;
  std::istringstream zeilen(*text);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    const auto gleich = zeile.find('=');
    // Lines without '=' are skipped, so section headers and comments need no special case.
    if (gleich == std::string::npos) continue;
    std::string schluessel = getrimmt(zeile.substr(0, gleich));
    for (char& c : schluessel) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (schluessel != "regeln") continue;
    const std::string wert = getrimmt(zeile.substr(gleich + 1));
    // An empty value ends the search with nullopt instead of looking for a later "regeln" line.
    if (wert.empty()) return std::nullopt;
    return windows_pfad(wert) ? plat::files::host_pfad(wert) : std::filesystem::path(wert);
  }
  return std::nullopt;
}

}  // namespace einvoice::pruefen
