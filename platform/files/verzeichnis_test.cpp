#include "platform/files/verzeichnis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace fs = std::filesystem;
using namespace plat::files;

namespace {

class VerzeichnisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vergiss_laufwerke();
    setze_laufwerk('C', ordner_.pfad());
    fs::create_directories(ordner_ / "Akten");
  }
  void TearDown() override { vergiss_laufwerke(); }
  void lege_an(const std::string& name, int minuten_alt) {
    const std::string p = ordner_ / ("Akten/" + name);
    bt::test::schreibe_bytes(p, name);
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(minuten_alt));
  }
  bt::test::TempOrdner ordner_;
};

TEST_F(VerzeichnisTest, MatchesPatternsAsWindowsDoesNewestFirst) {
  lege_an("Antrag_001001_09.12.2026.html", 30);
  lege_an("Antrag_001001_10.12.2026.html", 10);
  lege_an("antrag_001001_01.12.2026.HTML", 60);
  lege_an("Antrag_001001_10.12.2026.pdf", 5);
  lege_an("Antrag_001002_10.12.2026.html", 1);
  lege_an("Grün_1.txt", 1);

  std::vector<std::string> namen;
  for (const auto& e : dateien("C:\\AKTEN\\Antrag_001001_*.html")) namen.push_back(e.name);
  EXPECT_EQ(namen, (std::vector<std::string>{"Antrag_001001_10.12.2026.html",
                                             "Antrag_001001_09.12.2026.html",
                                             "antrag_001001_01.12.2026.HTML"}));
  // "?" is one character, also an umlaut (code page 850 text).
  EXPECT_TRUE(muster_existiert("C:\\Akten\\GR\x9aN_?.txt"));
  EXPECT_FALSE(muster_existiert("C:\\Akten\\Gr?_1.txt"));
  EXPECT_TRUE(dateien("C:\\Fehlt\\*.html").empty());
}

TEST_F(VerzeichnisTest, CopyReplacesTheTargetWholeOrNamesTheMissingSource) {
  lege_an("Vorlage.odt", 0);
  lege_an("Kopie.odt", 0);
  EXPECT_TRUE(kopiere_datei("C:\\Akten\\Vorlage.odt", "C:\\Akten\\Kopie.odt").ok());
  EXPECT_EQ(bt::test::lies_bytes(ordner_ / "Akten/Kopie.odt"), "Vorlage.odt");
  const plat::Erfolg fehlt = kopiere_datei("C:\\Akten\\Fehlt.odt", "C:\\Akten\\Kopie.odt");
  ASSERT_FALSE(fehlt.ok());
  EXPECT_EQ(fehlt.art(), plat::FehlerArt::Fehlt);
  EXPECT_NE(fehlt.meldung().find("Fehlt.odt"), std::string::npos) << fehlt.meldung();
  EXPECT_EQ(bt::test::lies_bytes(ordner_ / "Akten/Kopie.odt"), "Vorlage.odt");
}

}  // namespace
