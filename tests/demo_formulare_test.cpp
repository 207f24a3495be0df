// The form folder F of the built demo data, as a new office finds it: every
// index line names a template and a background that are there, every page
// that a definition text turns to is there, and every running-text template
// fills without a faulty placeholder for every demo case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/programme/docgen_aufruf.h"

namespace {

namespace fs = std::filesystem;
using docgen::test::docgen;
using docgen::test::lies_datei;

const fs::path kDaten = BT_BINARY_DIR "/demo/data";
const std::vector<std::string> kFaelle = {"1001", "1002", "1003", "1004", "1005"};

std::vector<std::string> teile(const std::string& text, char trenner) {
  std::vector<std::string> r;
  std::size_t a = 0;
  while (a <= text.size()) {
    std::size_t e = text.find(trenner, a);
    if (e == std::string::npos) e = text.size();
    r.push_back(text.substr(a, e - a));
    a = e + 1;
  }
  return r;
}

struct Eintrag {
  std::string zeile;
  std::vector<std::string> felder;
};

std::vector<Eintrag> index_von(const std::string& datei) {
  std::vector<Eintrag> r;
  for (std::string z : teile(lies_datei(kDaten / "F" / datei), '\n')) {
    if (!z.empty() && z.back() == '\r') z.pop_back();
    if (z.empty()) continue;
    r.push_back({z, teile(z, ',')});
  }
  return r;
}

TEST(DemoFormulare, IndexZeilenNennenVorhandeneVorlagenUndHintergruende) {
  for (const char* datei : {"inditextF.txt", "Inditext.txt"}) {
    SCOPED_TRACE(datei);
    const auto eintraege = index_von(datei);
    ASSERT_GE(eintraege.size(), 4u);
    for (const Eintrag& e : eintraege) {
      SCOPED_TRACE(e.zeile);
      EXPECT_LE(e.zeile.size(), 200u);
      EXPECT_LE(e.felder.size(), 9u);
      EXPECT_TRUE(fs::is_regular_file(kDaten / "F" / e.felder[0]));
      if (e.felder.size() > 1 && !e.felder[1].empty()) {
        EXPECT_TRUE(fs::is_regular_file(kDaten / "F" / e.felder[1]));
      }
      // The mail recipient, when given, is an address, a key of the address
      // table or a field of the case table; all three must lead somewhere.
      if (e.felder.size() > 7 && !e.felder[7].empty() &&
          e.felder[7].find('@') == std::string::npos) {
        const std::string ausdruck = e.felder[7].size() < 6
                                         ? "BriefAdresse(2,'" + e.felder[7] + "')"
                                         : "TRIM(1->" + e.felder[7] + ")";
        const auto r = docgen({"eval", ausdruck}, fs::path(::testing::TempDir()) / "demo_eval.txt");
        EXPECT_EQ(r.rc, 0) << r.fehler;
        EXPECT_NE(r.aus, e.felder[7] + "\n");
      }
    }
  }
}

TEST(DemoFormulare, SeitenangabenNennenVorhandeneSeitenbilder) {
  for (const Eintrag& e : index_von("inditextF.txt")) {
    const std::string vorlage = lies_datei(kDaten / "F" / e.felder[0]);
    for (std::size_t p = vorlage.find("$('"); p != std::string::npos;
         p = vorlage.find("$('", p + 1)) {
      const std::size_t ende = vorlage.find('\'', p + 3);
      if (ende == std::string::npos || vorlage.compare(ende, 2, "')") != 0) continue;
      const std::string name = vorlage.substr(p + 3, ende - p - 3);
      SCOPED_TRACE(e.felder[0] + ": " + name);
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        EXPECT_TRUE(fs::is_regular_file(kDaten / "F" / name));
      }
    }
  }
}

TEST(DemoFormulare, FliesstexteFuellenSichFuerJedenFall) {
  std::vector<std::string> vorlagen = {"Body.txt"};
  for (const Eintrag& e : index_von("inditextF.txt"))
    if (e.felder.size() > 5 && e.felder[5] == "0") vorlagen.push_back(e.felder[0]);
  ASSERT_GE(vorlagen.size(), 3u);
  for (const std::string& vorlage : vorlagen) {
    for (const std::string& fall : kFaelle) {
      SCOPED_TRACE(vorlage + " für Fall " + fall);
      // cHeute and cRufnummer come from the driver in a real run.
      const auto r =
          docgen({"--case", fall, "--set", "cHeute=12.12.2026", "--set",
                  "cRufnummer=0221 / 94 38 27-0", "replace", (kDaten / "F" / vorlage).string()},
                 fs::path(::testing::TempDir()) / "demo_fliesstext.txt");
      EXPECT_EQ(r.rc, 0);
      EXPECT_EQ(r.fehler, "");
      EXPECT_EQ(r.aus.find("X X X X X"), std::string::npos);
      EXPECT_EQ(r.aus.find("$("), std::string::npos);
    }
  }
}

TEST(DemoFormulare, FormdefinitionenLegenSichFuerJedenFallAus) {
  int geprueft = 0;
  for (const Eintrag& e : index_von("inditextF.txt")) {
    if (e.felder.size() < 6 || e.felder[5] == "0" || e.felder[0].find(".txt") == std::string::npos)
      continue;
    ++geprueft;
    for (const std::string& fall : kFaelle) {
      SCOPED_TRACE(e.felder[0] + " f\xC3\xBCr Fall " + fall);
      const auto r =
          docgen({"--case", fall, "--set", "cHeute=12.12.2026", "--set",
                  "cRufnummer=0221 / 94 38 27-0", "layout", (kDaten / "F" / e.felder[0]).string(),
                  "--font", e.felder[2], "--size", e.felder[3], "--zeile", e.felder[5]},
                 fs::path(::testing::TempDir()) / "demo_layout.txt");
      EXPECT_EQ(r.rc, 0);
      EXPECT_EQ(r.fehler, "");  // no "Fehler bei der Variablen"
      EXPECT_NE(r.aus.find("<INPUT"), std::string::npos);
    }
  }
  EXPECT_GE(geprueft, 3);
}

}  // namespace
