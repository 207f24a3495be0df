// Tables written by this engine read the same in python3-dbf, and tables
// written by python3-dbf read the same here (fields, memos, deleted flags).
#include <gtest/gtest.h>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "testing/dbf_gegenprobe.h"
#include "testing/temp_ordner.h"

namespace plat::tables {
namespace {

using rt::Value;

using bt::test::dbf_kanonisch;

std::string python(const std::string& befehl, const std::string& pfad) {
  return bt::test::dbf_python(befehl, pfad);
}

const std::string kMemo =
    "Erste Zeile\r\nzweite Zeile mit \x94\x84\x81 \xE1\r\n";  // öäü ß in code page 850

TEST(Gegenprobe, OurTablesReadTheSameInPythonDbf) {
  bt::test::TempOrdner dir;
  const std::string pfad = dir / "auftrag.dbf";
  erzeuge_tabelle(pfad, {{"auftrnr", 'N', 6, 0},
                         {"name", 'C', 20, 0},
                         {"betrag", 'N', 9, 2},
                         {"datum", 'D', 8, 0},
                         {"ok", 'L', 1, 0},
                         {"notiz", 'M', 10, 0}});
  auto t = oeffne_datei(pfad);
  t->anhaengen();
  t->schreibe("auftrnr", Value(4711));
  t->schreibe("name", Value("M\x81ller-Stra\xE1"
                            "e \x8E"));
  t->schreibe("betrag", Value(-1234.5));
  t->schreibe("datum", Value(*text::Datum::aus_ymd(2026, 12, 31)));
  t->schreibe("ok", Value(true));
  t->schreibe("notiz", Value(kMemo + std::string(1500, 'x')));
  t->anhaengen();
  t->anhaengen();
  t->schreibe("name", Value("gel\x94scht"));
  t->schreibe("notiz", Value("kurz"));
  t->loesche();
  t->gehe_zu(1);
  t->schreibe("notiz", Value(kMemo));  // rewritten memo: new blocks
  t->commit();
  const std::string unsere = dbf_kanonisch(*t);
  t.reset();
  EXPECT_EQ(python("lies", pfad), unsere);
  EXPECT_NE(unsere.find("4d816c6c6572"), std::string::npos);  // the bytes really are code page 850
}

TEST(Gegenprobe, PythonDbfTablesReadTheSameHereAndTakeOurChanges) {
  bt::test::TempOrdner dir;
  const std::string pfad = dir / "fremd.dbf";
  python("schreibe", pfad);
  auto t = oeffne_datei(pfad);
  EXPECT_EQ(python("lies", pfad), dbf_kanonisch(*t));
  t->gehe_zu(1);
  EXPECT_EQ(t->lese("name").text(),
            "M\x81ller-Stra\xE1"
            "e \x8E     ");
  EXPECT_EQ(t->lese("notiz").text().substr(0, kMemo.size()), kMemo);
  EXPECT_EQ(t->lese("datum").datum().dtos(), "20260228");
  t->gehe_zu(3);
  EXPECT_TRUE(t->geloescht());
  // Changes made here show in python3-dbf: a longer memo, an appended record.
  t->gehe_zu(2);
  t->schreibe("notiz", Value(std::string(600, 'n') + "\xE1"));
  t->anhaengen();
  t->schreibe("auftrnr", Value(99));
  t->schreibe("notiz", Value("neu"));
  t->commit();
  const std::string unsere = dbf_kanonisch(*t);
  t.reset();
  EXPECT_EQ(python("lies", pfad), unsere);
}

}  // namespace
}  // namespace plat::tables
