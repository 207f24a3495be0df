// Every folder of tests/data is one golden case for the placeholder
// replacement on the demo data, run through the runner as users call it:
//   template.txt   the template (Windows-1252)
//   expected.txt   the exact output (Windows-1252)
//   aufruf.txt     runner options before the command, one per line (optional)
//   meldungen.txt  the exact standard error, the message boxes (optional;
//                  without it none may appear)
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/programme/docgen_aufruf.h"

namespace {

namespace fs = std::filesystem;
using docgen::test::docgen;
using docgen::test::Ergebnis;
using docgen::test::lies_datei;

std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> r;
  std::size_t a = 0;
  while (a < text.size()) {
    std::size_t e = text.find('\n', a);
    if (e == std::string::npos) e = text.size();
    r.push_back(text.substr(a, e - a));
    a = e + 1;
  }
  return r;
}

// The folders of tests/data that hold a case, in name order.
std::vector<fs::path> golden_faelle() {
  std::vector<fs::path> faelle;
  for (const auto& e : fs::directory_iterator(fs::path(BT_SOURCE_DIR) / "tests" / "data"))
    if (fs::exists(e.path() / "template.txt")) faelle.push_back(e.path());
  std::sort(faelle.begin(), faelle.end());
  return faelle;
}

// One test per case, named after its folder, so that a case runs alone:
//   --gtest_filter='*/GoldenFall.*/brief'
class GoldenFall : public ::testing::TestWithParam<fs::path> {};

TEST_P(GoldenFall, ErgibtGenauDieErwarteteAusgabe) {
  const fs::path& fall = GetParam();
  std::vector<std::string> argumente;
  if (fs::exists(fall / "aufruf.txt")) argumente = zeilen(lies_datei(fall / "aufruf.txt"));
  argumente.push_back("replace");
  argumente.push_back((fall / "template.txt").string());

  // Each case runs as a test of its own, and ctest runs them side by side:
  // each has its own file for the standard error.
  const Ergebnis e = docgen(
      argumente, fs::path(::testing::TempDir()) / ("golden_stderr_" + fall.filename().string() +
                                                   "_" + std::to_string(::getpid()) + ".txt"));
  EXPECT_EQ(e.rc, 0) << e.fehler;
  EXPECT_EQ(e.aus, lies_datei(fall / "expected.txt"));
  const fs::path meldungen = fall / "meldungen.txt";
  EXPECT_EQ(e.fehler, fs::exists(meldungen) ? lies_datei(meldungen) : std::string());
}

INSTANTIATE_TEST_SUITE_P(PlatzhalterGolden, GoldenFall, ::testing::ValuesIn(golden_faelle()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.filename().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A data folder without cases would make the cases above pass unseen.
TEST(PlatzhalterGolden, DieFaelleSindDa) { EXPECT_FALSE(golden_faelle().empty()); }

// Standard input works as a file, and a template with a character that code
// page 850 lacks is refused with a message instead of being half replaced.
TEST(PlatzhalterGolden, StandardeingabeUndUnpassendeZeichen) {
  const fs::path tmp = fs::path(::testing::TempDir());
  const fs::path eingabe = tmp / "golden_eingabe.txt";
  { std::ofstream(eingabe, std::ios::binary) << "Name: $(TRIM(1->name)) \x80"; }
  const std::string cmd =
      std::string("'" BT_BINARY_DIR "/apps/docgen/docgen' --data '" BT_BINARY_DIR
                  "/demo/data' replace - < '") +
      eingabe.string() + "' 2>/dev/null";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  std::string aus;
  char buf[256];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) aus.append(buf, n);
  const int status = ::pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 2);  // the euro sign has no place in code page 850
  EXPECT_EQ(aus, "");
  // The message names the character and its line and column.
  p = ::popen((cmd.substr(0, cmd.size() - 11) + " 2>&1 >/dev/null").c_str(), "r");
  std::string meldung;
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) meldung.append(buf, n);
  ::pclose(p);
  EXPECT_NE(meldung.find("in Zeile 1, Spalte 24 das Zeichen Euro-Zeichen (U+20AC)"),
            std::string::npos)
      << meldung;

  { std::ofstream(eingabe, std::ios::binary) << "Name: $(TRIM(1->name)) \xE4"; }
  p = ::popen(cmd.c_str(), "r");
  aus.clear();
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) aus.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(::pclose(p)), 0);
  EXPECT_EQ(aus,
            "Name: Sch\xE4"
            "fer \xE4");
}

}  // namespace
