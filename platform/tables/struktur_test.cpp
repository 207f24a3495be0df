// Structure tables and tables made from structures, as the export and swap
// functions use them; python3-dbf reads the results as we do.
#include "platform/tables/struktur.h"

#include <gtest/gtest.h>

#include "platform/process/uhr.h"
#include "platform/tables/arbeitsbereiche.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/tabellen/dbf_gegenprobe.h"

namespace plat::tables {
namespace {

using rt::Value;

const std::vector<FeldDef> kQuelle = {{"AUFTRNR", 'N', 6, 0}, {"NAME", 'C', 30, 0},
                                      {"BETRAG", 'N', 9, 2},  {"DATUM", 'D', 8, 0},
                                      {"OK", 'L', 1, 0},      {"NOTIZ", 'M', 10, 0},
                                      {"LANG", 'C', 300, 0},  {"SEHRLANG", 'C', 1000, 0}};

class StrukturTest : public ::testing::Test {
 protected:
  void SetUp() override {
    erzeuge_tabelle(quelle_, kQuelle);
    auto t = oeffne_datei(quelle_);
    t->anhaengen();
    t->schreibe("name", Value("Anna"));
    t->schreibe("notiz", Value("Notiz"));
    t->commit();
  }
  void TearDown() override {
    schliesse_alle();
    waehle(1);
  }

  process::VirtuelleUhr uhr_{process::VirtuelleUhr::lokal(2026, 12, 11, 9, 30)};
  process::UhrWechsel wechsel_{uhr_};
  bt::test::TempOrdner dir_;
  std::string quelle_ = dir_ / "quelle.dbf";
};

TEST_F(StrukturTest, StructureTableDescribesEveryFieldAndGivesItBack) {
  auto q = oeffne_datei(quelle_);
  const std::string stru = dir_ / "STRU.DBF";
  kopiere_struktur(*q, stru);
  // The structure table: one record per field; text fields longer than 255
  // keep the high byte of their length in FIELD_DEC.
  const std::string erwartet =
      "# FIELD_NAME C 10 0\n# FIELD_TYPE C 1 0\n# FIELD_LEN N 3 0\n# FIELD_DEC N 3 0\n"
      "# 8 Saetze\n";
  const std::string gelesen = bt::test::dbf_kanonisch(stru);
  EXPECT_EQ(gelesen.substr(0, erwartet.size()), erwartet);
  EXPECT_EQ(bt::test::dbf_python("lies", stru), gelesen);
  EXPECT_EQ(lies_struktur(stru), kQuelle);
  {
    auto s = oeffne_datei(stru);
    s->gehe_zu(8);
    EXPECT_EQ(s->lese("FIELD_LEN").zahl(), 1000 % 256);
    EXPECT_EQ(s->lese("FIELD_DEC").zahl(), 1000 / 256);
  }

  const std::string aus_struktur = dir_ / "aus_struktur.dbf";
  erzeuge_aus_struktur(aus_struktur, stru);
  const std::string wie = dir_ / "wie.dbf";
  erzeuge_wie(*q, wie);
  for (const std::string& pfad : {aus_struktur, wie}) {
    auto t = oeffne_datei(pfad);
    EXPECT_EQ(struktur(*t), kQuelle) << pfad;
    EXPECT_EQ(t->anzahl(), 0) << pfad;
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "wie.dbt"));
  // An existing file is replaced whole, unless it is in use.
  erzeuge_wie(*q, aus_struktur);
  EXPECT_EQ(bt::test::lies_bytes(aus_struktur), bt::test::lies_bytes(wie));
  EXPECT_THROW(erzeuge_wie(*q, quelle_), TabellenFehler);
}

TEST_F(StrukturTest, CreatedFromAStructureTheTableIsOpenInTheSelectedArea) {
  const std::string stru = dir_ / "STRU.DBF";
  {
    auto q = oeffne_datei(quelle_);
    kopiere_struktur(*q, stru);
  }
  const std::string ziel = dir_ / "ziel.dbf";
  oeffne(7, quelle_, "ALT");
  waehle(7);
  Tabelle& neu = erzeuge_aus_struktur_und_oeffne(ziel, stru, "NEU");
  EXPECT_EQ(gewaehlt(), 7);
  EXPECT_EQ(tabelle(7), &neu);
  EXPECT_EQ(neu.alias(), "NEU");
  EXPECT_EQ(neu.pfad(), ziel);
  EXPECT_EQ(bereich_von("ALT"), 0);  // closed
  // The table open in the selected area may itself be the one made anew.
  neu.anhaengen();
  neu.commit();
  erzeuge_aus_struktur_und_oeffne(ziel, stru);
  EXPECT_EQ(tabelle(7)->anzahl(), 0);
  EXPECT_EQ(tabelle(7)->alias(), "ZIEL");

  // A structure table that describes no valid table closes and creates nothing.
  {
    auto s = oeffne_datei(stru, "", true);
    s->gehe_zu(4);
    s->schreibe("FIELD_LEN", Value(7));  // a date field of length 7
  }
  const std::string falsch = dir_ / "falsch.dbf";
  EXPECT_THROW(erzeuge_aus_struktur_und_oeffne(falsch, stru), TabellenFehler);
  EXPECT_NE(tabelle(7), nullptr);
  EXPECT_FALSE(std::filesystem::exists(falsch));
  EXPECT_THROW(erzeuge_aus_struktur_und_oeffne(falsch, dir_ / "gibtsnicht.dbf"), TabellenFehler);
  EXPECT_NE(tabelle(7), nullptr);
}

}  // namespace
}  // namespace plat::tables
