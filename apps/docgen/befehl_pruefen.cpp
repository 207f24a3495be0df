// pruefen FILE...: each template or form definition read as the drivers
// would, one line per finding "FILE:LINE:COLUMN: text" (the file as given),
// then a summary line. With --case the templates are also filled with that
// case; else syntax and names only. Exit 0 clean, 1 any finding, 2 a file
// cannot be read.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#include "apps/docgen/befehle.h"
#include "docgen/drivers/vorlagenpruefung.h"
#include "platform/text/codepage.h"

namespace docgen::lauf {
namespace {

namespace tx = plat::text;

std::string utf8(const std::string& cp850) {
  return tx::convert_lossy(cp850, tx::CodePage::Cp850, tx::CodePage::Utf8);
}

std::string anzahl(std::size_t n, const char* eins, const char* mehr) {
  return std::to_string(n) + " " + (n == 1 ? eins : mehr);
}

}  // namespace

int pruefen_befehl(const std::vector<std::string>& argumente) {
  std::size_t befunde = 0;
  std::size_t unlesbar = 0;
  for (const std::string& name : argumente) {
    std::filesystem::path pfad = utf8(name);
    if (pfad.is_relative()) pfad = start_ordner() / pfad;
    std::ifstream datei(pfad, std::ios::binary);
    std::error_code f;
    if (!datei || std::filesystem::is_directory(pfad, f)) {
      std::cerr << "docgen: " << utf8(name) << " lässt sich nicht lesen.\n";
      ++unlesbar;
      continue;
    }
    const std::string inhalt(std::istreambuf_iterator<char>(datei), {});
    for (const auto& b : drivers::pruefe_vorlage(pfad, inhalt, name, mit_fall())) {
      // One line each: line breaks of a quoted expression become blanks.
      std::string text = utf8(b.text);
      std::replace_if(
          text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
      std::cout << utf8(name) << ":" << b.zeile << ":" << b.spalte << ": " << text << "\n";
      ++befunde;
    }
  }
  std::string zusammen =
      anzahl(argumente.size(), "Datei", "Dateien") + " geprüft, " +
      (befunde == 0 ? std::string("keine Befunde") : anzahl(befunde, "Befund", "Befunde"));
  if (unlesbar > 0) zusammen += ", " + anzahl(unlesbar, "nicht lesbar", "nicht lesbar");
  std::cout << zusammen << ".\n" << std::flush;
  if (unlesbar > 0) return kAufrufFehler;
  return befunde > 0 ? kAusdruckFehler : kErfolg;
}

}  // namespace docgen::lauf
