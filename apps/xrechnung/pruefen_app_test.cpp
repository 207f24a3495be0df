// `xrechnung --pruefen` run as the office runs it: a hybrid PDF's invoice, the
// rules folder named in the settings file, and the exit statuses of what cannot
// be checked (no rules, no Java, no XML). Needs the validator kit beside the
// project (../shared/xrechnung) and Java; skipped with the reason without them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/dateien/temp_ordner.h"
#include "testing/programme/programm_ausgabe.h"

namespace {

namespace fs = std::filesystem;
using bt::test::fuehre_aus;
using bt::test::sh;
using ::testing::HasSubstr;

fs::path kit() { return fs::path(BT_SOURCE_DIR) / "../shared/xrechnung"; }

struct Lauf {
  int status;
  std::string aus, fehler;
};

class PruefenApp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kit() / "xsd")) {
      GTEST_SKIP() << "--pruefen skipped: the validator kit is not at " << kit().string();
    }
    if (fuehre_aus("command -v java >/dev/null").status != 0) {
      GTEST_SKIP() << "--pruefen skipped: java is not installed (default-jre-headless)";
    }
  }
  fs::path ordner() const { return fs::path(ordner_.pfad()); }
  static std::string lies(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // `umgebung` goes before the program (env's arguments); no settings file of
  // the machine's drive C: is read (the drive is the test's folder).
  Lauf starte(const std::string& args, const std::string& umgebung) const {
    const fs::path err = ordner() / "stderr.txt";
    bt::test::Ausgabe a = fuehre_aus("env " + umgebung + " " + sh(XRECHNUNG_EXE) + " --drive C=" +
                                     sh(ordner().string()) + " " + args + " 2>" + sh(err.string()));
    Lauf l{a.status, a.aus, lies(err)};
    fs::remove(err);
    return l;
  }
  std::string mit_kit() const { return "BT_XRECHNUNG_REGELN=" + sh(kit().string()); }
  bt::test::TempOrdner ordner_;
};

TEST_F(PruefenApp, HybridPdfsInvoiceIsCheckedWithTheRulesOfTheSettingsFile) {
  const fs::path xml = ordner() / "R2026117_zug.xml";
  fs::copy_file(fs::path(BT_SOURCE_DIR) / "einvoice/testdaten/R2026117_zug.xml", xml);
  ASSERT_EQ(starte("--hybrid " + sh(xml.string()), "").status, 0);
  fs::create_directories(ordner() / "Vuvuvira/xR");
  fs::create_directory_symlink(fs::absolute(kit()), ordner() / "Regeln XRechnung");
  std::ofstream(ordner() / "Vuvuvira/xR/xrechnung.ini")
      << "[Pruefung]\r\nRegeln=C:\\Regeln XRechnung\r\n";

  Lauf l = starte("--pruefen " + sh((ordner() / "R2026117_zug_hybrid.pdf").string()),
                  "-u BT_XRECHNUNG_REGELN");
  EXPECT_EQ(l.status, 0) << l.aus << l.fehler;
  EXPECT_EQ(l.aus, "Geprüft nach XRechnung 3.0: gültig\n");

  // The readable PDF carries the verdict on its first page.
  l = starte("--lesbar " + sh(xml.string()) + " --aus " + sh((ordner() / "l.pdf").string()),
             "-u BT_XRECHNUNG_REGELN");
  ASSERT_EQ(l.status, 0) << l.fehler;
  const bt::test::Ausgabe text =
      fuehre_aus("pdftotext -l 1 " + sh((ordner() / "l.pdf").string()) + " -");
  EXPECT_THAT(text.aus, HasSubstr("Geprüft nach XRechnung 3.0: gültig"));
}

TEST_F(PruefenApp, WhatCannotBeCheckedEndsWithItsStatusAndSaysWhy) {
  const fs::path gut = kit() / "samples/variant-a-no-empty-description.xml";
  const fs::path kaputt = ordner() / "kaputt.xml";
  std::ofstream(kaputt) << "<rsm:CrossIndustryInvoice>";
  struct Fall {
    const char* name;
    fs::path datei;
    std::string umgebung;
    int status;
    const char* im_text;
  };
  const Fall faelle[] = {
      {"no rules folder set up", gut, "-u BT_XRECHNUNG_REGELN", 3, "kein Regelordner"},
      {"rules folder gone", gut, "BT_XRECHNUNG_REGELN=/nicht/da", 3, "/nicht/da"},
      {"no java", gut, mit_kit() + " PATH=/nicht/da", 3, "Java fehlt"},
      {"not well-formed", kaputt, mit_kit(), 2, "kein wohlgeformtes XML"},
      {"no such file", ordner() / "fehlt.xml", mit_kit(), 2, "kann nicht gelesen werden"},
      {"rejected", kit() / "samples/variant-g-no-lines.xml", mit_kit(), 1, ""},
  };
  for (const Fall& f : faelle) {
    const Lauf l = starte("--pruefen " + sh(f.datei.string()), f.umgebung);
    EXPECT_EQ(l.status, f.status) << f.name << ": " << l.aus << l.fehler;
    EXPECT_THAT(l.fehler, HasSubstr(f.im_text)) << f.name;
    if (f.status != 1) {
      EXPECT_THAT(l.aus, ::testing::Not(HasSubstr("gültig"))) << f.name;
    }
  }
}

}  // namespace
