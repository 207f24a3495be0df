/*
 * Tests for the table layer, run against a temporary DBF file with six fields that is made fresh
 * for each test. They check that values survive a round trip through the file and that the header
 * bytes stay right. They also check that wrong writes throw TabellenFehler and change nothing, and
 * that memo writes reuse or append 512-byte blocks. Further tests cover navigation past deleted
 * and filtered records, index seeks, work areas and aliases, the field source for expressions,
 * exclusive use, record locks, records appended through a second handle, and structure tables.
 * Tables are opened in numbered work areas, and TearDown closes them all and selects area 1 again,
 * so no open table or selection carries over to the next test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/process/uhr.h"
#include "platform/runtime/felder.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "platform/text/zahl.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/tabellen/dbf_gegenprobe.h"

namespace plat::tables {
namespace {

using rt::Value;
using text::Datum;

// Record length is 1 + 6 + 20 + 9 + 8 + 1 + 10 = 55 bytes and header length is 32 + 6 * 32 + 1 =
// 225. Several tests compute these same numbers by hand, so a change here must be made there too.
// The names are lower case; the structure round trip expects them back upper-cased.
const std::vector<FeldDef> kFelder = {{"auftrnr", 'N', 6, 0},  {"name", 'C', 20, 0},
                                      {"betrag", 'N', 9, 2},   {"datum", 'D', 8, 0},
                                      {"erledigt", 'L', 1, 0}, {"notiz", 'M', 10, 0}};

class TabelleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The virtual clock is installed before the table is created, and the header date is checked
    // against it.
    process::setze_uhr(&uhr_);
    pfad_ = dir_ / "auftrag.dbf";
    erzeuge_tabelle(pfad_, kFelder);
  }
  void TearDown() override {
    // Every area is closed before the clock is removed. Area 1 is selected again because some
    // tests leave another area selected.
    schliesse_alle();
    waehle(1);
    process::setze_uhr(nullptr);
  }

  // Appends records (auftrnr, name) and commits.
  void fuelle(Tabelle& t, const std::vector<std::pair<int, std::string>>& saetze) {
    for (const auto& [nr, name] : saetze) {
      t.anhaengen();
      t.schreibe("auftrnr", Value(nr));
      t.schreibe("name", Value(name));
    }
    t.commit();
  }
  // Walks from the top in the table's current order, with any filter applied, and leaves the table
  // at eof. Names come padded to 20, so five characters of "Anna" give "Anna ".
  std::vector<std::string> namen_der_reihe(Tabelle& t) {
    std::vector<std::string> n;
    for (t.gehe_oben(); !t.eof(); t.skip())
      n.push_back(std::string(t.lese("name").text().substr(0, 5)));
    return n;
  }

  process::VirtuelleUhr uhr_{process::VirtuelleUhr::lokal(2026, 12, 11, 9, 30)};
  bt::test::TempOrdner dir_;
  std::string pfad_;
};

TEST_F(TabelleTest, FieldsRoundTripThroughTheFile) {
  {
    // The first open in this process also installs the field source used by the expression test.
    Tabelle& t = oeffne(1, pfad_, "AUFTRAG");
    t.anhaengen();
    t.schreibe("AUFTRNR", Value(123));
    t.schreibe("Name",
               Value(std::string("M\x81ller-Stra\xE1") + "e"));  // Müller-Straße in code page 850
    // Writes by field position, counted from 1, so 3 is betrag. 1234.565 in an N 9 2 field is
    // stored with two decimals.
    t.schreibe(3, Value(1234.565));
    t.schreibe("datum", Value(*Datum::aus_ymd(2026, 2, 28)));
    t.schreibe("erledigt", Value(true));
    // A 706-byte memo with a CR LF inside spans two memo blocks and must read back byte for byte.
    t.schreibe("notiz", Value(std::string(700, 'x') + "\r\nEnde"));
    // Appending again leaves the first record's values in place; the second record gets no values,
    // so every field reads blank below.
    t.anhaengen();  // a second, blank record
    t.commit();
  }
  schliesse_alle();
  Tabelle& t = oeffne(2, pfad_);
  // Reopened without an alias, the table still answers to AUFTRAG, the file name upper-cased.
  EXPECT_EQ(t.alias(), "AUFTRAG");
  ASSERT_EQ(t.anzahl(), 2);
  EXPECT_EQ(t.recno(), 1);
  const Value nr = t.lese("auftrnr");
  EXPECT_EQ(nr.zahl(), 123);
  EXPECT_EQ(nr.breite(), 6);
  EXPECT_EQ(nr.dezimalen(), 0);
  EXPECT_EQ(t.lese("name").text(),
            "M\x81ller-Stra\xE1"
            "e       ");                               // padded to 20
  EXPECT_DOUBLE_EQ(t.lese("betrag").zahl(), 1234.57);  // rounded half away from zero
  EXPECT_EQ(t.lese("datum").datum(), *Datum::aus_ymd(2026, 2, 28));
  EXPECT_TRUE(t.lese("erledigt").logisch());
  EXPECT_EQ(t.lese("notiz").text(), std::string(700, 'x') + "\r\nEnde");
  t.skip();
  EXPECT_EQ(t.lese("name").text(), std::string(20, ' '));
  EXPECT_EQ(t.lese("betrag").zahl(), 0);
  EXPECT_TRUE(t.lese("datum").datum().leer());
  EXPECT_FALSE(t.lese("erledigt").logisch());
  EXPECT_EQ(t.lese("notiz").text(), "");
  t.skip();
  // One skip past the last record gives eof with recno = anzahl + 1 = 3.
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), 3);
  EXPECT_EQ(t.lese("name").text(), std::string(20, ' '));  // empty values at eof
}

TEST_F(TabelleTest, HeaderCountDateAndEndMarkStayRight) {
  // Advancing the clock changes the last-update date that the header's bytes 1 to 3 must show.
  uhr_.vor(std::chrono::hours(24 * 40));  // 20.01.2027
  {
    Tabelle& t = oeffne(1, pfad_);
    fuelle(t, {{1, "A"}, {2, "B"}, {3, "C"}});
  }
  const std::string b = bt::test::lies_bytes(pfad_);
  EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x83);  // with memo file
  EXPECT_EQ(static_cast<unsigned char>(b[1]), 127);   // 2027 - 1900
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(b[3], 20);
  // Byte 4 is the low byte of the record count.
  EXPECT_EQ(static_cast<unsigned char>(b[4]), 3);
  // Header length and record length are 16-bit little-endian values at bytes 8-9 and 10-11.
  const int kopf = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
  const int satz = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
  EXPECT_EQ(kopf, 32 + 6 * 32 + 1);
  EXPECT_EQ(satz, 1 + 6 + 20 + 9 + 8 + 1 + 10);
  // 225 + 3 * 55 + 1: the file ends with exactly one 0x1A byte after the last record.
  EXPECT_EQ(b.size(), static_cast<std::size_t>(kopf + 3 * satz + 1));
  EXPECT_EQ(b.back(), '\x1a');
  EXPECT_EQ(b.substr(kopf, 7), "      1");  // deleted flag, then the number
}

TEST_F(TabelleTest, WrongValuesAreRefusedAndNothingChanges) {
  Tabelle& t = oeffne(1, pfad_);
  fuelle(t, {{1, "A"}});
  // Each refused write below must leave record 1 as it was, which is checked once they are done.
  EXPECT_THROW(t.schreibe("auftrnr", Value(1234567)), TabellenFehler);  // does not fit N 6
  EXPECT_THROW(t.schreibe("auftrnr", Value("12")), TabellenFehler);
  EXPECT_THROW(t.schreibe("datum", Value(3)), TabellenFehler);
  EXPECT_THROW(t.schreibe("gibtsnicht", Value(3)), TabellenFehler);
  EXPECT_THROW(t.lese("gibtsnicht"), TabellenFehler);
  // Two 0x1A bytes in a row mark the end of a memo in the memo file, so text containing them is
  // refused.
  EXPECT_THROW(t.schreibe("notiz", Value("a\x1a\x1a"
                                         "b")),
               TabellenFehler);
  t.gehe_oben();
  EXPECT_EQ(t.lese("auftrnr").zahl(), 1);
  t.skip();
  ASSERT_TRUE(t.eof());
  EXPECT_THROW(t.schreibe("name", Value("x")), TabellenFehler);  // no record at eof
  // Text longer than the field is cut, as dBase does.
  t.gehe_oben();
  t.schreibe("name", Value(std::string(30, 'y')));
  EXPECT_EQ(t.lese("name").text(), std::string(20, 'y'));
}

// A note appended to a memo is written where the memo stands when it fits its
// blocks, or when the memo is the last one in the file; other changes get new
// blocks, and the old ones stay as they were.
TEST_F(TabelleTest, MemoExtensionsStayInPlaceOtherChangesGetNewBlocks) {
  // Counts the memo file in 512-byte blocks; block 0 is the header, and its first byte holds the
  // next free block.
  const std::string dbt = dir_ / "auftrag.dbt";
  auto groesse = [&] { return bt::test::lies_bytes(dbt).size() / 512; };
  Tabelle& t = oeffne(1, pfad_);
  fuelle(t, {{1, "A"}, {2, "B"}});
  struct Schritt {
    long satz;
    std::string text;
    const char* verweis;  // the record's memo pointer afterwards
    std::size_t bloecke;  // of the memo file afterwards
  };
  const std::string lang(600, 'l');
  const std::string notiz = "Aufnahme\r\nBrief\r\n";
  // Each step stores the text plus two 0x1A end bytes. "Aufnahme" needs 10 bytes, so one block.
  // notiz plus 600 is 619 bytes, two blocks, placed at 3-4, making 5 blocks. Growing to 1219 bytes
  // needs three blocks, 3-5. 509 x plus "y" plus the end bytes is exactly 512. 511 x needs 513
  // bytes, two blocks at 8-9.
  for (const Schritt& s : std::vector<Schritt>{
           {1, "Aufnahme", "         1", 2},
           {2, "Zweiter Fall", "         2", 3},
           {1, "Aufnahme\r\nBrief", "         1", 3},             // fits block 1
           {1, notiz + lang, "         3", 5},                    // too long: to the end
           {1, notiz + std::string(1200, 'l'), "         3", 6},  // last memo: grows there
           {2, "Anders", "         6", 7},                        // no extension
           {2, std::string(509, 'x'), "         7", 8},
           {2, std::string(509, 'x') + "y", "         7", 8},  // fills its block exactly
           {2, std::string(511, 'x'), "         8", 10},
           {2, std::string(511, 'x') + "z", "        10", 12},  // the old end mark straddles blocks
       }) {
    SCOPED_TRACE(s.text.substr(0, 20));
    t.gehe_zu(s.satz);
    t.schreibe("notiz", Value(s.text));
    t.commit();
    // roh(6) is the record's raw 10-character memo field: the block number, right-aligned.
    EXPECT_EQ(t.roh(6), s.verweis);
    EXPECT_EQ(groesse(), s.bloecke);
  }
  t.gehe_zu(1);
  EXPECT_EQ(t.lese("notiz").text(), notiz + std::string(1200, 'l'));
  t.gehe_zu(2);
  EXPECT_EQ(t.lese("notiz").text(), std::string(511, 'x') + "z");
  const std::string inhalt = bt::test::lies_bytes(dbt);
  const auto block = [&](std::size_t nr, std::size_t n) { return inhalt.substr(nr * 512, n); };
  // Blocks left behind by moved memos keep their old text and end bytes.
  EXPECT_EQ(block(2, 14), "Zweiter Fall\x1a\x1a");  // old blocks untouched
  EXPECT_EQ(block(6, 8), "Anders\x1a\x1a");
  EXPECT_EQ(block(7, 512), std::string(509, 'x') + "y\x1a\x1a");
  EXPECT_EQ(static_cast<unsigned char>(inhalt[0]), 12);  // the next free block
  // An independent reader must see the same records and memo texts.
  EXPECT_EQ(bt::test::dbf_python("lies", pfad_), bt::test::dbf_kanonisch(t));
}

// zahl_aus_feld gives nullopt for anything but a plain number. Blank, empty and NUL-filled fields
// read as 0, and trailing NULs after a number are allowed.
TEST(Zahlenfeld, OnlyNumbersReadAsNumbers) {
  struct Fall {
    std::string roh;
    std::optional<double> zahl;
  };
  for (const Fall& f : std::vector<Fall>{
           {"        ", 0.0},
           {"", 0.0},
           {std::string(4, '\0'), 0.0},
           {"   12.50", 12.5},
           {"12.50   ", 12.5},
           {std::string("  7.25\0\0", 8), 7.25},
           {"  -0.75 ", -0.75},
           {"    +3.", 3.0},
           {"   -.5", -0.5},
           {" 1.5E+03", 1500.0},  // dBase IV writes F fields this way
           {"1,200.00", std::nullopt},
           {"   1,5", std::nullopt},
           {"  12 34", std::nullopt},
           {"********", std::nullopt},
           {"   12abc", std::nullopt},
           {"      - ", std::nullopt},
           {"     .  ", std::nullopt},
           {"    1e  ", std::nullopt},
           {"  1..2  ", std::nullopt},
       }) {
    EXPECT_EQ(zahl_aus_feld(f.roh), f.zahl) << '"' << f.roh << '"';
  }
}

TEST_F(TabelleTest, ANumberFieldWithoutANumberNamesTableFieldAndRecord) {
  {
    Tabelle& t = oeffne(1, pfad_);
    fuelle(t, {{1, "A"}, {2, "B"}});
  }
  schliesse_alle();
  std::string b = bt::test::lies_bytes(pfad_);
  const std::size_t kopf = 32 + 6 * 32 + 1, satz = 1 + 6 + 20 + 9 + 8 + 1 + 10;
  // Offset of record 2's betrag: header, one whole record, then the deletion flag, auftrnr (6) and
  // name (20). The 9 bytes there become a number with a thousands comma.
  b.replace(kopf + satz + 1 + 6 + 20, 9, " 1,200.00");
  bt::test::schreibe_bytes(pfad_, b);
  Tabelle& t = oeffne(1, pfad_);
  // Record 1 still reads, since only record 2's field was changed.
  EXPECT_EQ(t.lese("betrag").zahl(), 0);  // blank stays 0
  t.skip();
  try {
    (void)t.lese("betrag");
    ADD_FAILURE() << "read";
  } catch (const TabellenFehler& e) {
    // The message names the path, the field in upper case, the record number and the raw field
    // text in quotes.
    EXPECT_EQ(e.utf8(), "Die Tabelle " + pfad_ +
                            " hat in Feld BETRAG von Satz 2 keine Zahl: \" "
                            "1,200.00\"");
  }
  // Only the damaged field fails; the record stays current and its other fields can be read.
  EXPECT_EQ(t.lese("auftrnr").zahl(), 2);  // the other fields stay readable
}

TEST_F(TabelleTest, NavigationPassesDeletedAndFilteredRecords) {
  Tabelle& t = oeffne(1, pfad_);
  fuelle(t, {{1, "Anna"}, {2, "Bernd"}, {3, "Clara"}, {4, "Dora"}, {5, "Emil"}});
  t.gehe_zu(2);
  // Marks record 2 deleted; navigation passes it from now on.
  t.loesche();
  t.commit();
  EXPECT_EQ(namen_der_reihe(t), (std::vector<std::string>{"Anna ", "Clara", "Dora ", "Emil "}));
  t.gehe_zu(2);  // goto still reaches a deleted record
  EXPECT_TRUE(t.geloescht());
  // Keeps odd auftrnr only, so the records visible are 1, 3 and 5.
  t.setze_filter(
      [](const Tabelle& x) { return static_cast<int>(x.lese("auftrnr").zahl()) % 2 == 1; });
  EXPECT_EQ(namen_der_reihe(t), (std::vector<std::string>{"Anna ", "Clara", "Emil "}));
  t.gehe_oben();
  // Skipping back from the first visible record sets bof and stays on record 1.
  t.skip(-1);
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recno(), 1);
  t.gehe_zu(99);
  EXPECT_TRUE(t.eof());
  // From eof, one step back lands on the last visible record, 5. Two further steps pass 3 and
  // reach 1.
  t.skip(-1);
  EXPECT_EQ(t.recno(), 5);
  t.skip(-2);
  EXPECT_EQ(t.recno(), 1);
  // Without the filter, the deleted record 2 is still passed, leaving 4.
  t.filter_aus();
  EXPECT_EQ(namen_der_reihe(t).size(), 4u);
  t.gehe_zu(2);
  // loesche(false) takes the deletion mark off again.
  t.loesche(false);
  EXPECT_EQ(namen_der_reihe(t).size(), 5u);
}

TEST_F(TabelleTest, SeekFollowsTheKeyAndTheIndexFollowsWrites) {
  Tabelle& t = oeffne(3, pfad_, "POSTEN");
  fuelle(t, {{30, "c1"}, {10, "a1"}, {20, "b1"}, {10, "a2"}, {100, "d1"}});
  // The key is auftrnr right-aligned in 6 characters, so string order is number order. The two
  // records with 10 follow in record order: a1 (record 2), then a2 (record 4).
  t.setze_index([](const Tabelle& x) { return text::str(x.lese("auftrnr").zahl(), 6); });
  EXPECT_EQ(namen_der_reihe(t),
            (std::vector<std::string>{"a1   ", "a2   ", "b1   ", "c1   ", "d1   "}));
  struct Fall {
    std::string key;
    bool gefunden;
    long recno;
  };
  // A key with trailing blanks still matches. A key not found leaves the table at eof with recno
  // 6, one past the 5 records.
  for (const Fall& f : std::vector<Fall>{{"    10", true, 2},
                                         {"    10  ", true, 2},
                                         {"    20", true, 3},
                                         {"     1", false, 6},
                                         {"   100", true, 5},
                                         {"    99", false, 6}}) {
    EXPECT_EQ(t.suche(f.key), f.gefunden) << f.key;
    EXPECT_EQ(t.recno(), f.recno) << f.key;
    EXPECT_EQ(t.eof(), !f.gefunden) << f.key;
  }
  // The order continues after a seek: the records of one case follow each other.
  ASSERT_TRUE(t.suche("    10"));
  t.skip();
  EXPECT_EQ(t.lese("name").text().substr(0, 2), "a2");
  t.skip();
  EXPECT_EQ(t.lese("name").text().substr(0, 2), "b1");
  // Changing a key field moves the record; an appended record joins the index.
  t.schreibe("auftrnr", Value(5));
  t.commit();
  t.anhaengen();
  t.schreibe("auftrnr", Value(15));
  t.schreibe("name", Value("neu"));
  t.commit();
  EXPECT_EQ(namen_der_reihe(t),
            (std::vector<std::string>{"b1   ", "a1   ", "a2   ", "neu  ", "c1   ", "d1   "}));
  EXPECT_FALSE(t.suche("    20"));
  EXPECT_TRUE(t.suche("    15"));
  // Deleted records are not found.
  t.loesche();
  t.commit();
  EXPECT_FALSE(t.suche("    15"));
}

TEST_F(TabelleTest, ShortKeysMatchOnlyWhenEqualApartFromTrailingBlanks) {
  Tabelle& t = oeffne(5, pfad_, "ADRESSEN");
  fuelle(t, {{1, "FH100"}, {2, "FH1"}, {3, "FH001"}});
  // Keys are the first 5 characters of the name, so "FH1" is "FH1" plus two blanks.
  t.setze_index([](const Tabelle& x) { return x.lese("name").text().substr(0, 5); });
  EXPECT_TRUE(t.suche("FH1"));
  EXPECT_EQ(t.recno(), 2);
  // "FH10" is a prefix of "FH100" but is not found: a shorter key must equal the whole key apart
  // from trailing blanks.
  EXPECT_FALSE(t.suche("FH10"));  // no nearest match
  EXPECT_TRUE(t.suche("FH001"));
  EXPECT_EQ(t.recno(), 3);
  // With the index removed, suche throws instead of answering false.
  t.setze_index(nullptr);
  EXPECT_THROW(t.suche("FH1"), TabellenFehler);
}

TEST_F(TabelleTest, WorkAreasSelectByNumberAndAliasAndRestore) {
  oeffne(1, pfad_, "Auftrag");
  erzeuge_tabelle(dir_ / "ADR.DBF", {{"name1", 'C', 30, 0}});
  // Area 0 takes the first free area, 2 here, and the alias comes from the file name.
  oeffne(0, dir_ / "ADR.DBF");  // first free area
  EXPECT_EQ(gewaehlt(), 2);
  EXPECT_EQ(aktuelle()->alias(), "ADR");
  EXPECT_EQ(bereich_von("auftrag"), 1);
  // A number, even with blanks around it, names its area directly. 251 gives 0 because areas run
  // up to 250.
  EXPECT_EQ(bereich_von(" 5 "), 5);
  EXPECT_EQ(bereich_von("fehlt"), 0);
  EXPECT_EQ(bereich_von("251"), 0);
  {
    // BereichWahren restores the selection when the scope ends, which brings area 2 back.
    BereichWahren w;
    EXPECT_TRUE(waehle("AUFTRAG"));
    EXPECT_EQ(gewaehlt(), 1);
    EXPECT_FALSE(waehle("fehlt"));
    EXPECT_EQ(gewaehlt(), 1);
    // Selecting an empty area is allowed; aktuelle() is then null.
    waehle(250);
    EXPECT_EQ(aktuelle(), nullptr);
  }
  EXPECT_EQ(gewaehlt(), 2);
  // The alias ADR is already held by area 2, so opening under it elsewhere throws.
  EXPECT_THROW(oeffne(7, pfad_, "ADR"), TabellenFehler);  // alias in use elsewhere
  EXPECT_THROW(waehle(251), TabellenFehler);
  schliesse(1);
  EXPECT_EQ(tabelle(1), nullptr);
  EXPECT_EQ(bereich_von("auftrag"), 0);
}

TEST_F(TabelleTest, ExpressionsReadFieldsThroughTheWorkAreas) {
  Tabelle& t = oeffne(3, pfad_, "POSTEN");
  fuelle(t, {{7, "Sarg"}});
  t.gehe_oben();
  t.schreibe("notiz", Value("Eiche"));
  t.commit();
  rt::FeldQuelle* q = rt::feldquelle();
  ASSERT_NE(q, nullptr);  // installed by the first open
  waehle(1);
  // An empty name means the selected area, but only when a table is open there; otherwise the
  // result is 0.
  EXPECT_EQ(q->bereich(""), 0);  // nothing open in the selected area
  EXPECT_EQ(q->bereich("posten"), 3);
  EXPECT_EQ(q->bereich("3"), 3);
  EXPECT_EQ(q->bereich("4"), 0);
  waehle(3);
  EXPECT_EQ(q->bereich(""), 3);
  // Field names are matched regardless of case. An unknown field gives an empty result, and typ
  // gives 0 for an unknown field or an empty area.
  EXPECT_EQ(q->lese(3, "AuftrNr")->zahl(), 7);
  EXPECT_EQ(q->lese(3, "notiz")->text(), "Eiche");
  EXPECT_FALSE(q->lese(3, "gibtsnicht"));
  EXPECT_EQ(q->typ(3, "notiz"), 'M');
  EXPECT_EQ(q->typ(3, "datum"), 'D');
  EXPECT_EQ(q->typ(3, "gibtsnicht"), 0);
  EXPECT_EQ(q->typ(4, "name"), 0);
}

TEST_F(TabelleTest, ExclusiveUseKeepsOthersOutAndAllowsZap) {
  {
    Tabelle& t = oeffne(1, pfad_);
    fuelle(t, {{1, "A"}, {2, "B"}});
    t.gehe_oben();
    t.schreibe("notiz", Value("Notiz"));
    t.commit();
    // zap needs exclusive use, and this table is open shared.
    EXPECT_THROW(t.zap(), TabellenFehler);  // shared use
    EXPECT_THROW(oeffne(2, pfad_, "ZWEI", true), TabellenFehler);
    EXPECT_NO_THROW(oeffne(3, pfad_, "DREI"));  // shared with shared is fine
  }
  schliesse_alle();
  // The exclusive open keeps any further open of the file out, shared ones included.
  Tabelle& ex = oeffne(1, pfad_, "", true);
  EXPECT_THROW(oeffne(2, pfad_, "ZWEI"), TabellenFehler);
  ex.zap();
  EXPECT_EQ(ex.anzahl(), 0);
  EXPECT_TRUE(ex.eof());
  schliesse_alle();
  const std::string b = bt::test::lies_bytes(pfad_);
  // After zap the file holds only the header and its end byte, and the record count is 0. The memo
  // file shrinks back to its header block.
  EXPECT_EQ(b.size(), static_cast<std::size_t>(32 + 6 * 32 + 1 + 1));
  EXPECT_EQ(b[4], 0);
  EXPECT_EQ(bt::test::lies_bytes(dir_ / "auftrag.dbt").size(), 512u);
}

TEST_F(TabelleTest, RecordLocksExcludeASecondOpenOfTheFile) {
  Tabelle& a = oeffne(1, pfad_, "A");
  fuelle(a, {{1, "A"}, {2, "B"}});
  // Releases what a holds before the second handle opens the same file.
  a.entsperre();
  Tabelle& b = oeffne(2, pfad_, "B");
  a.gehe_zu(1);
  b.gehe_zu(1);
  ASSERT_TRUE(a.sperre());
  // Locks are per record across handles: record 1 is held by a.
  EXPECT_FALSE(b.sperre());
  b.gehe_zu(2);
  EXPECT_TRUE(b.sperre());  // another record is free
  a.schreibe("name", Value("von A"));
  a.entsperre();  // writes the record and releases it
  b.gehe_zu(1);
  EXPECT_TRUE(b.sperre());  // taking the lock reads the record afresh
  EXPECT_EQ(b.lese("name").text().substr(0, 5), "von A");
}

TEST_F(TabelleTest, RecordsAppendedElsewhereAreSeenAndIndexed) {
  Tabelle& a = oeffne(1, pfad_, "A");
  fuelle(a, {{20, "b"}});
  a.setze_index([](const Tabelle& x) { return text::str(x.lese("auftrnr").zahl(), 6); });
  // The second handle is opened outside the work areas; a must still see its append.
  auto b = oeffne_datei(pfad_, "B");
  b->anhaengen();
  b->schreibe("auftrnr", Value(10));
  b->schreibe("name", Value("a"));
  b->commit();
  EXPECT_EQ(namen_der_reihe(a), (std::vector<std::string>{"a    ", "b    "}));
  EXPECT_TRUE(a.suche("    10"));
  a.anhaengen();  // the header count comes from the file, not from what this handle knew
  EXPECT_EQ(a.recno(), 3);
  a.commit();
  // Closing b is not enough: a is still open in area 1, so the file may not be replaced.
  b.reset();
  // A table in use is not replaced under its users.
  EXPECT_THROW(erzeuge_tabelle(pfad_, {{"x", 'C', 1, 0}}), TabellenFehler);
  schliesse_alle();
  EXPECT_NO_THROW(erzeuge_tabelle(pfad_, {{"x", 'C', 1, 0}}));
}

TEST_F(TabelleTest, StructureCopiesIntoAStructureTableAndBack) {
  Tabelle& t = oeffne(1, pfad_);
  kopiere_struktur(t, dir_ / "STRU.DBF");
  {
    auto s = oeffne_datei(dir_ / "STRU.DBF");
    EXPECT_EQ(s->anzahl(), 6);
    // Field positions count from 1. The structure table's first field is FIELD_NAME, a C 10 field,
    // so names come back padded to 10.
    EXPECT_EQ(s->feld_name(1), "FIELD_NAME");
    s->gehe_zu(3);
    EXPECT_EQ(s->lese("FIELD_NAME").text(), "BETRAG    ");
    EXPECT_EQ(s->lese("FIELD_TYPE").text(), "N");
    EXPECT_EQ(s->lese("FIELD_LEN").zahl(), 9);
    EXPECT_EQ(s->lese("FIELD_DEC").zahl(), 2);
  }
  erzeuge_aus_struktur(dir_ / "kopie.dbf", dir_ / "STRU.DBF");
  auto k = oeffne_datei(dir_ / "kopie.dbf");
  // The field names come back upper-cased, so the expected definitions are upper-cased too.
  std::vector<FeldDef> erwartet = kFelder;
  for (auto& f : erwartet)
    for (auto& c : f.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(struktur(*k), erwartet);
  EXPECT_EQ(k->anzahl(), 0);
  // A structure table with a bad definition gives a clear error and no file.
  {
    auto s = oeffne_datei(dir_ / "STRU.DBF");
    s->gehe_zu(4);
    // Record 4 describes datum, a D field; 7 is not a valid length for a date field.
    s->schreibe("FIELD_LEN", Value(7));  // a date field of length 7
  }
  EXPECT_THROW(erzeuge_aus_struktur(dir_ / "falsch.dbf", dir_ / "STRU.DBF"), TabellenFehler);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "falsch.dbf"));
}

}  // namespace
}  // namespace plat::tables
