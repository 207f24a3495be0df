// Test helper: a zip package written by Python's zipfile, its entries stored in
// the given order, for tests of what reads packages.
//
//   ASSERT_TRUE(bt::test::schreibe_zip(pfad, {{"mimetype",
//   "application/vnd.oasis.opendocument.text"},
//                                             {"content.xml", "<inhalt/>"}}));
//
// Names and contents go to the shell in single quotes: they hold none.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bt::test {

inline bool schreibe_zip(const std::string& pfad,
                         const std::vector<std::pair<std::string, std::string>>& eintraege) {
  std::string befehl =
      "/usr/bin/python3 -c 'import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
      "  for n, t in zip(sys.argv[2::2], sys.argv[3::2]): z.writestr(n, t)\n' '" +
      pfad + "'";
  for (const auto& [name, inhalt] : eintraege) {
    if ((name + inhalt).find('\'') != std::string::npos) return false;
    befehl += " '" + name + "' '" + inhalt + "'";
  }
  return std::system(befehl.c_str()) == 0;
}

}  // namespace bt::test
