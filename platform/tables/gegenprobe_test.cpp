// Tables written by this engine read the same in python3-dbf, and tables
// written by python3-dbf read the same here (fields, memos, deleted flags).
#include <gtest/gtest.h>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/tabellen/dbf_gegenprobe.h"

namespace plat::tables {
namespace {

using rt::Value;

using bt::test::dbf_kanonisch;

std::string python(const std::string& befehl, const std::string& pfad,
                   const std::string& mehr = "") {
  return bt::test::dbf_python(befehl, pfad, mehr);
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

// Our changes to a table of another writer: a note appended to a memo, a new
// memo, a record appended with a text taken from the table, one deleted.
void aendere(Tabelle& t) {
  t.gehe_zu(1);
  const std::string name = t.lese("name").text();
  t.schreibe("notiz", Value(t.lese("notiz").text() + "\r\nNotiz: " + name));
  t.gehe_zu(4);
  t.schreibe("notiz", Value("Neu: " + name));
  t.loesche();
  t.anhaengen();
  t.schreibe("auftrnr", Value(5));
  t.schreibe("name", Value(name));
  t.schreibe("betrag", Value(-0.5));
  t.schreibe("notiz", Value(name + "\r\n" + name));
  t.commit();
}

// Tables written by python3-dbf in five code pages read here as python3-dbf
// reads them, value for value, and our changes are written in each table's
// code page: python3-dbf reads them back the same.
TEST(Gegenprobe, PythonDbfTablesInFiveCodePagesReadTheSame) {
  for (const char* cp : {"cp437", "cp850", "cp1252", "cp852", "cp866"}) {
    SCOPED_TRACE(cp);
    bt::test::TempOrdner dir;
    const std::string pfad = dir / "fremd.dbf";
    python("schreibe_cp", pfad, cp);
    const char sprache = bt::test::lies_bytes(pfad)[29];
    auto t = oeffne_datei(pfad);
    EXPECT_EQ(python("lies", pfad), dbf_kanonisch(*t));
    aendere(*t);
    const std::string unsere = dbf_kanonisch(*t);
    t.reset();
    EXPECT_EQ(python("lies", pfad), unsere);
    EXPECT_EQ(bt::test::lies_bytes(pfad)[29], sprache);
  }
}

// A table of a third writer, Perl's XBase: the three readers agree before and
// after our changes.
TEST(Gegenprobe, PerlXBaseTablesReadTheSameInAllThreeReaders) {
  bt::test::TempOrdner dir;
  const std::string pfad = dir / "perl.dbf";
  bt::test::dbf_perl("schreibe", pfad);
  auto t = oeffne_datei(pfad);
  const std::string vorher = dbf_kanonisch(*t);
  EXPECT_EQ(bt::test::dbf_perl("lies", pfad), vorher);
  EXPECT_EQ(python("lies", pfad), vorher);
  aendere(*t);
  const std::string unsere = dbf_kanonisch(*t);
  t.reset();
  EXPECT_EQ(bt::test::dbf_perl("lies", pfad), unsere);
  EXPECT_EQ(python("lies", pfad), unsere);
}

}  // namespace
}  // namespace plat::tables
