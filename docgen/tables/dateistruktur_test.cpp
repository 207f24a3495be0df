/*
 * Checks DateiStruktur against tables made from known field lists. Fields come sorted by name,
 * each as name, type, length and decimals in fixed columns. The area may be named by number or by
 * an alias in lower case, and the caller's selected area is restored after each call.
 */
#include <gtest/gtest.h>

#include "docgen/tables/tabellenfunktionen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "testing/fall/tabellen_testhilfe.h"

namespace docgen {
namespace {

namespace tb = plat::tables;
using plat::rt::Value;

class DateiStrukturTest : public test::TabellenTest {};

TEST_F(DateiStrukturTest, FieldsSortedByNameInColumns) {
  struct Fall {
    std::vector<tb::FeldDef> felder;
    std::string text;
  };
  const std::vector<Fall> faelle = {
      {{{"NAME", 'C', 30, 0}, {"AUFTRNR", 'N', 6, 0}},
       "AUFTRNR     , N   ,  6  ,  0  ;     NAME        , C   , 30  ,  0  ;     "},
      // Lengths of 100 and more in as many digits as they need.
      {{{"TEXT", 'C', 120, 0}, {"BETRAG", 'N', 12, 4}, {"BRIEF", 'C', 1000, 0}},
       "BETRAG      , N   , 12  ,  4  ;     BRIEF       , C   , 1000,  0  ;     "
       "TEXT        , C   , 120 ,  0  ;     "},
      {{{"Z_LETZT", 'D', 8, 0}, {"A_ERST", 'L', 1, 0}, {"NOTIZ", 'M', 10, 0}},
       "A_ERST      , L   ,  1  ,  0  ;     NOTIZ       , M   , 10  ,  0  ;     "
       "Z_LETZT     , D   ,  8  ,  0  ;     "},
  };
  const std::string pfad = (fall_.ordner() / "struktur.dbf").string();
  for (const Fall& f : faelle) {
    // Area 8 is closed first so that each case opens the table it has just made; area 5 is
    // selected so that the restored selection can be checked.
    tb::schliesse(8);
    tb::erzeuge_tabelle(pfad, f.felder);
    tb::oeffne(8, pfad, "STRU");
    tb::waehle(5);
    EXPECT_EQ(DateiStruktur(Value(8)), f.text);
    EXPECT_EQ(DateiStruktur(Value("stru")), f.text);
    EXPECT_EQ(tb::gewaehlt(), 5);
  }
  tb::waehle(8);
  // With no argument the selected area 8 is used, which still holds the last case's table.
  EXPECT_EQ(DateiStruktur(), faelle.back().text);
  EXPECT_EQ(DateiStruktur(Value(2)), "");  // no table there
  EXPECT_EQ(tb::gewaehlt(), 8);
}

}  // namespace
}  // namespace docgen
