// Every folder of tests/layout is one golden case for the form layout on the
// demo data, run through the runner as users call it:
//   definition.txt  the definition text (Windows-1252)
//   aufruf.txt      the runner's arguments after the data folder, one per
//                   line; the line DEFINITION stands for the definition file
//   expected.txt    the exact markup written (Windows-1252)
//   meldungen.txt   the exact standard error, the message boxes (optional;
//                   without it none may appear)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/programme/docgen_aufruf.h"

namespace {

namespace fs = std::filesystem;

using docgen::test::docgen;
using docgen::test::Ergebnis;

std::string lies(const fs::path& pfad) { return docgen::test::lies_datei(pfad); }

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

// The first position where two texts differ, with some text around it.
std::string unterschied(const std::string& ist, const std::string& soll) {
  std::size_t i = 0;
  while (i < ist.size() && i < soll.size() && ist[i] == soll[i]) ++i;
  const std::size_t a = i > 60 ? i - 60 : 0;
  return "ab Byte " + std::to_string(i) + ":\n  ist:  " + ist.substr(a, 160) +
         "\n  soll: " + soll.substr(a, 160);
}

TEST(LayoutGolden, JederFallErgibtGenauDasErwarteteMarkup) {
  const fs::path daten = fs::path(BT_SOURCE_DIR) / "tests" / "layout";
  std::vector<fs::path> faelle;
  for (const auto& e : fs::directory_iterator(daten))
    if (fs::exists(e.path() / "definition.txt")) faelle.push_back(e.path());
  ASSERT_FALSE(faelle.empty());

  const fs::path fehler_datei =
      fs::path(::testing::TempDir()) / ("layout_golden_" + std::to_string(::getpid()) + ".txt");
  for (const fs::path& fall : faelle) {
    SCOPED_TRACE(fall.filename().string());
    std::vector<std::string> argumente = {"layout", "DEFINITION"};
    if (fs::exists(fall / "aufruf.txt")) argumente = zeilen(lies(fall / "aufruf.txt"));
    for (auto& a : argumente)
      if (a == "DEFINITION") a = (fall / "definition.txt").string();

    const Ergebnis e = docgen(argumente, fehler_datei);
    EXPECT_EQ(e.rc, 0) << e.fehler;
    const std::string soll = lies(fall / "expected.txt");
    EXPECT_EQ(e.aus, soll) << unterschied(e.aus, soll);
    const fs::path meldungen = fall / "meldungen.txt";
    EXPECT_EQ(e.fehler, fs::exists(meldungen) ? lies(meldungen) : std::string());
  }
  fs::remove(fehler_datei);
}

TEST(LayoutGolden, WrongCallsAndBrokenExpressionsAreRefused) {
  const fs::path tmp = fs::path(::testing::TempDir());
  const fs::path fehler_datei = tmp / ("layout_aufruf_" + std::to_string(::getpid()) + ".txt");
  const std::string gut = (tmp / "layout_gut.txt").string();
  const std::string kaputt = (tmp / "layout_kaputt.txt").string();
  std::ofstream(gut, std::ios::binary) << "$('x',250,1200) ";
  std::ofstream(kaputt, std::ios::binary) << "$('x',250,1200) $(FNT_set(@cFS,1/0)) ";
  struct Fall {
    std::vector<std::string> argumente;
    int rc;
    std::string fehler_teil;
  };
  for (const Fall& f : std::vector<Fall>{
           {{"layout", (tmp / "gibt_es_nicht.txt").string()}, 2, "l\xC3\xA4sst sich nicht lesen"},
           {{"layout", gut, "--variante", "2"}, 2, "--variante kennt 1 und 01"},
           {{"layout", gut, "--farbe", "rot"}, 2, "layout kennt --font, --size, --zeile"},
           {{"layout", gut, "--font"}, 2, "Nach --font fehlt der Wert"},
           {{"layout"}, 2, "Aufruf: docgen ... layout FILE"},
           {{"layout", kaputt}, 1, "Division durch Null"},
       }) {
    SCOPED_TRACE(f.argumente.back());
    const Ergebnis e = docgen(f.argumente, fehler_datei);
    EXPECT_EQ(e.rc, f.rc) << e.fehler;
    EXPECT_NE(e.fehler.find(f.fehler_teil), std::string::npos) << e.fehler;
    EXPECT_EQ(e.aus, "");
  }
  fs::remove(fehler_datei);
}

}  // namespace
