#include <gtest/gtest.h>

#include "docgen/tables/tabellenfunktionen.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "platform/text/datum.h"
#include "testing/fall/tabellen_testhilfe.h"
#include "testing/tabellen/dbf_gegenprobe.h"

namespace docgen {
namespace {

namespace tb = plat::tables;
using plat::rt::Value;

class FExportTest : public test::TabellenTest {
 protected:
  FExportTest() {
    // The case table under the alias the office gives it.
    tb::oeffne(1, (fall_.ordner() / "fall.dbf").string(), "AUFTRAG");
    fall_.setze_fall("notiz", Value("Eine Notiz"));
    tb::waehle(1);
  }
  std::string export_pfad() const { return dera("_DB/FEx_AUFTRAG.DBF"); }
  std::string struktur_pfad() const { return dera("FExSTRU_AUFTRAG.DBF"); }
  // The export table's field as text, after checking that it holds one record.
  std::string exportiert(const std::string& feld) const {
    auto t = tb::oeffne_datei(export_pfad());
    EXPECT_EQ(t->anzahl(), 1);
    return t->lese(feld).text();
  }
};

TEST_F(FExportTest, ExportsTheCurrentRecordAsOneRecordOfTexts) {
  // A table in work area 17 stays where it is; the function takes free areas.
  tb::oeffne(17, (fall_.ordner() / "adressen.dbf").string(), "ADR17");
  tb::waehle(1);
  tb::tabelle(3)->gehe_zu(2);

  EXPECT_TRUE(FExport());

  EXPECT_EQ(tb::gewaehlt(), 1);
  EXPECT_EQ(tb::tabelle(17)->alias(), "ADR17");
  EXPECT_EQ(tb::tabelle(3)->recno(), 2);
  EXPECT_EQ(tb::bereich_von("fe"), 0);  // the tables it opened are closed
  EXPECT_EQ(tb::bereich_von("FS"), 0);
  EXPECT_EQ(tb::tabelle(2), nullptr);

  auto fe = tb::oeffne_datei(export_pfad());
  auto quelle = tb::oeffne_datei((fall_.ordner() / "fall.dbf").string());
  ASSERT_EQ(fe->feld_anzahl(), quelle->feld_anzahl());
  for (int i = 1; i <= fe->feld_anzahl(); ++i) {
    SCOPED_TRACE(quelle->feld_name(i));
    EXPECT_EQ(fe->feld_name(i), quelle->feld_name(i));
    const char typ = quelle->feld_typ(i);
    EXPECT_EQ(fe->feld_typ(i), typ == 'N' || typ == 'D' ? 'C' : typ);
    EXPECT_EQ(fe->feld_laenge(i), typ == 'D' ? 10 : quelle->feld_laenge(i));
    EXPECT_EQ(fe->feld_dezimalen(i), 0);
  }
  EXPECT_EQ(fe->anzahl(), 1);
  EXPECT_EQ(fe->lese("auftrnr").text(), "  4711");
  EXPECT_EQ(fe->lese("messezeit").text(), "14.30");
  EXPECT_EQ(fe->lese("betrag").text(), "  150.00");  // whole: as the field shows it
  EXPECT_EQ(fe->lese("messedat").text(), "18.12.2026");
  EXPECT_EQ(fe->lese("trauerdat").text(), "*         ");
  EXPECT_EQ(fe->lese("friedhof").text(), "*" + std::string(29, ' '));
  EXPECT_EQ(fe->lese("name").text(), "Musterfrau" + std::string(10, ' '));
  EXPECT_EQ(fe->lese("notiz").text(), "");  // memos are not exported
  fe.reset();
  EXPECT_EQ(bt::test::dbf_python("lies", export_pfad()), bt::test::dbf_kanonisch(export_pfad()));
  EXPECT_EQ(bt::test::dbf_python("lies", struktur_pfad()),
            bt::test::dbf_kanonisch(struktur_pfad()));
}

TEST_F(FExportTest, EveryCallRebuildsTheExportWithOneRecord) {
  struct Fall {
    const char* feld;
    Value wert;
    std::string text;
  };
  const std::vector<Fall> faelle = {
      {"auftrnr", Value(1234), "  1234"},
      {"auftrnr", Value(0), "*     "},
      {"betrag", Value(12.5), "12.50   "},
      {"betrag", Value(-3.25), "-3.25   "},
      {"betrag", Value(0.0), "*       "},
      {"betrag", Value(99999.99), "99999.99"},
      {"messedat", Value(plat::text::Datum()), "*         "},
      {"messedat", Value(*plat::text::Datum::aus_ymd(2027, 1, 2)), "02.01.2027"},
      {"name", Value("  "), "*" + std::string(19, ' ')},
      {"name", Value("M\x81ller"), "M\x81ller" + std::string(14, ' ')},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.feld) + " " + f.text);
    fall_.setze_fall(f.feld, f.wert);
    ASSERT_TRUE(FExport());
    EXPECT_EQ(exportiert(f.feld), f.text);
  }
}

TEST_F(FExportTest, TheStructureFileIsMadeOnceAndUsedUnchanged) {
  ASSERT_TRUE(FExport());
  // Numbers became text of their length, dates text of ten characters.
  EXPECT_EQ(tb::lies_struktur(struktur_pfad())[0], (tb::FeldDef{"AUFTRNR", 'C', 6, 0}));
  EXPECT_EQ(tb::lies_struktur(struktur_pfad())[3], (tb::FeldDef{"MESSEDAT", 'C', 10, 0}));
  // An office changes the structure file by hand: the name gets 5 characters
  // and the amount goes. The next export follows it; the file stays as it is.
  {
    auto s = tb::oeffne_datei(struktur_pfad(), "", true);
    for (s->gehe_oben(); !s->eof(); s->skip()) {
      const std::string name = s->lese("FIELD_NAME").text();
      if (name.rfind("NAME ", 0) == 0) s->schreibe("FIELD_LEN", Value(5));
      if (name.rfind("BETRAG ", 0) == 0) s->loesche();
    }
  }
  const std::string struktur_vorher = bt::test::lies_bytes(struktur_pfad());
  ASSERT_TRUE(FExport());
  EXPECT_EQ(bt::test::lies_bytes(struktur_pfad()), struktur_vorher);
  auto fe = tb::oeffne_datei(export_pfad());
  EXPECT_EQ(fe->lese("name").text(), "Muste");
  EXPECT_EQ(fe->feld_pos("betrag"), 0);
  EXPECT_EQ(fe->lese("auftrnr").text(), "  4711");
}

TEST_F(FExportTest, OtherAreasAliasesAndWideNumbers) {
  // A table of its own, selected elsewhere: FExport(nAI) and FExport(nAI, cFI).
  const std::string kasse = (fall_.ordner() / "kasse.dbf").string();
  tb::erzeuge_tabelle(kasse, {{"SUMME", 'N', 14, 2}, {"OK", 'L', 1, 0}});
  tb::Tabelle& k = tb::oeffne(7, kasse, "kasse");
  k.anhaengen();
  k.schreibe("summe", Value(12345678.25));
  k.schreibe("ok", Value(true));
  k.commit();
  tb::waehle(5);
  ASSERT_TRUE(FExport(Value(7)));
  EXPECT_EQ(tb::gewaehlt(), 5);
  auto fe = tb::oeffne_datei(dera("_DB/FEx_KASSE.DBF"));
  EXPECT_EQ(fe->lese("summe").text(), "12345678.25   ");  // never "**********"
  EXPECT_EQ(fe->lese("ok").logisch(), false);             // logicals are not exported
  fe.reset();
  ASSERT_TRUE(FExport(Value(7), Value("Kasse2")));
  EXPECT_TRUE(std::filesystem::exists(dera("_DB/FEx_Kasse2.DBF")));
  EXPECT_TRUE(std::filesystem::exists(dera("FExSTRU_Kasse2.DBF")));
}

TEST_F(FExportTest, ErrorsLeaveNoTableOpenAndTheSelectionAsItWas) {
  tb::waehle(5);
  EXPECT_THROW(FExport(Value(2)), plat::rt::Laufzeitfehler);  // nothing open in area 2
  // The host uses the alias FS: the structure file cannot be opened under it
  // to be changed, and no half-made structure file stays behind.
  tb::oeffne(8, (fall_.ordner() / "posten.dbf").string(), "FS");
  EXPECT_THROW(FExport(Value(1)), tb::TabellenFehler);
  EXPECT_FALSE(std::filesystem::exists(struktur_pfad()));
  std::vector<std::string> in_dera;
  for (const auto& e : std::filesystem::directory_iterator(dera()))
    in_dera.push_back(e.path().filename().string());
  EXPECT_EQ(in_dera, std::vector<std::string>{"_DB"});
  tb::schliesse(8);
  ASSERT_TRUE(FExport(Value(1)));
  EXPECT_EQ(exportiert("auftrnr"), "  4711");
  // The export table is in use elsewhere: it cannot be replaced.
  tb::oeffne(9, export_pfad(), "BELEGT");
  tb::waehle(5);
  try {
    FExport(Value(1));
    ADD_FAILURE() << "exported over a table in use";
  } catch (const tb::TabellenFehler& e) {
    EXPECT_NE(e.utf8().find("FEx_AUFTRAG.DBF"), std::string::npos) << e.utf8();
  }
  EXPECT_EQ(tb::gewaehlt(), 5);
  for (int b = 1; b <= 250; ++b) {
    if (b != 1 && b != 3 && b != 5 && b != 9) {
      EXPECT_EQ(tb::tabelle(b), nullptr) << b;
    }
  }
}

}  // namespace
}  // namespace docgen
