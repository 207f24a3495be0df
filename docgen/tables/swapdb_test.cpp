/*
 * Exercises SwapDB with the case table open in area 1 under the alias FALL. The tests cover copies
 * repeated a given number of times, the message when the alias or area does not match, how the
 * target area's contents decide whether the external file is made anew, and the refusal of the
 * source area as the target. They also cover names leading out of C:\DERA, for both SwapDB and
 * FExport. Results are compared through the tables' canonical record lines, and each written file
 * is cross-checked with dbf_python.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "docgen/tables/tabellenfunktionen.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "testing/fall/tabellen_testhilfe.h"
#include "testing/tabellen/dbf_gegenprobe.h"

namespace docgen {
namespace {

namespace tb = plat::tables;
using plat::rt::Value;

class SwapDBTest : public test::TabellenTest {
 protected:
  // The memo gets two lines so the copied record holds a line break; area 5 is selected so each
  // test can check that it is restored.
  SwapDBTest() {
    fall_.setze_fall("notiz", Value("Eine Notiz\r\nzweite Zeile"));
    tb::waehle(5);
  }
  // The record lines of a table's canonical form.
  static std::vector<std::string> saetze(const std::string& pfad) {
    std::vector<std::string> z;
    std::istringstream in(bt::test::dbf_kanonisch(pfad));
    for (std::string zeile; std::getline(in, zeile);)
      if (zeile.rfind("# ", 0) != 0) z.push_back(zeile);
    return z;
  }
};

TEST_F(SwapDBTest, CopiesTheCurrentRecordNTimes) {
  const std::string fall = (fall_.ordner() / "fall.dbf").string();
  // Area 1's record goes three times into C:\DERA\SWAP.DBF through area 9.
  EXPECT_TRUE(SwapDB(Value(1), Value(9), Value("FALL"), Value("SWAP.DBF"), Value(3)));
  EXPECT_EQ(tb::gewaehlt(), 5);
  EXPECT_EQ(tb::tabelle(9), nullptr);
  EXPECT_TRUE(fall_.benutzer().meldungen().empty());

  const std::string swap = dera("SWAP.DBF");
  {
    auto s = tb::oeffne_datei(swap);
    auto q = tb::oeffne_datei(fall);
    // Made anew from the source, the external table has exactly the source's structure.
    EXPECT_EQ(tb::struktur(*s), tb::struktur(*q));
  }
  const auto quelle = saetze(fall);
  ASSERT_EQ(quelle.size(), 1u);
  EXPECT_EQ(saetze(swap), std::vector<std::string>(3, quelle[0]));
  EXPECT_EQ(bt::test::dbf_python("lies", swap), bt::test::dbf_kanonisch(swap));

  // Again with the default count, and the name without extension and in
  // lower case: the same file, made anew.
  EXPECT_TRUE(SwapDB(Value(1), Value(9), Value("fall"), Value("swap")));
  EXPECT_EQ(saetze(swap), std::vector<std::string>(1, quelle[0]));
}

TEST_F(SwapDBTest, ATableNotOpenInTheAreaGivesTheMessageAndWritesNothing) {
  struct Fall {
    Value bereich;
    const char* alias;
    std::string meldung;
  };
  // Area 2 holds no table, and area 1 holds FALL rather than POSTEN; both give the same message,
  // with the area number right-aligned.
  for (const Fall& f : std::vector<Fall>{
           {Value(2), "FALL",
            "FALL ist nicht ge\x94"
            "ffnet in Area          2"},
           {Value(1), "POSTEN",
            "POSTEN ist nicht ge\x94"
            "ffnet in Area          1"},
       }) {
    fall_.benutzer().leere_protokoll();
    EXPECT_FALSE(SwapDB(f.bereich, Value(9), Value(f.alias), Value("SWAP.DBF"), Value(3)));
    EXPECT_EQ(fall_.benutzer().meldungen(), std::vector<std::string>{f.meldung});
    // The refusal comes before any path is built, so no file appears.
    EXPECT_FALSE(std::filesystem::exists(dera("SWAP.DBF")));
    EXPECT_EQ(tb::gewaehlt(), 5);
  }
}

TEST_F(SwapDBTest, TheTargetAreaDecidesWhetherTheFileIsMadeAnew) {
  // An external table of another structure exists already.
  const std::string swap = dera("SWAP.DBF");
  // The existing file has a structure unlike the source's: AUFTRNR N 6 and ART C 5.
  tb::erzeuge_tabelle(swap, {{"AUFTRNR", 'N', 6, 0}, {"ART", 'C', 5, 0}});

  // Work area 9 holds another table: the file is kept, emptied and filled by
  // field position.
  tb::oeffne(9, (fall_.ordner() / "adressen.dbf").string(), "ANDERE");
  EXPECT_TRUE(SwapDB(Value(1), Value(9), Value("FALL"), Value("SWAP.DBF"), Value(2)));
  EXPECT_EQ(tb::tabelle(9), nullptr);
  // The file keeps its own structure: the source's first value goes into AUFTRNR and its second
  // field's value into ART, cut to five characters.
  EXPECT_EQ(saetze(swap), std::vector<std::string>(2, "4711.00|4520202020"));  // "E    "
  EXPECT_EQ(bt::test::dbf_python("lies", swap), bt::test::dbf_kanonisch(swap));

  // Work area 9 holds the table under the alias named: closed and made anew.
  tb::oeffne(9, swap, "SWAP");
  // The name without extension equals the alias SWAP, so area 9 is closed and the file is made
  // with the source's fields.
  EXPECT_TRUE(SwapDB(Value(1), Value(9), Value("FALL"), Value("SWAP"), Value(1)));
  auto s = tb::oeffne_datei(swap);
  EXPECT_EQ(s->feld_anzahl(), tb::tabelle(1)->feld_anzahl());
  EXPECT_EQ(s->anzahl(), 1);
}

TEST_F(SwapDBTest, TheSourceAreaIsNeverTheTarget) {
  // Area 1 as both source and target is refused before anything is closed, so area 1 keeps its
  // table.
  EXPECT_THROW(SwapDB(Value(1), Value(1), Value("FALL"), Value("SWAP.DBF")),
               plat::rt::Laufzeitfehler);
  EXPECT_NE(tb::tabelle(1), nullptr);
  // A nil target area gives 0 and is refused as well; neither call writes SWAP.DBF.
  EXPECT_THROW(SwapDB(Value(1), Value(), Value("FALL"), Value("SWAP.DBF")),
               plat::rt::Laufzeitfehler);
  EXPECT_FALSE(std::filesystem::exists(dera("SWAP.DBF")));
}

// Names of the target or the export that lead out of C:\DERA are refused,
// naming them, before anything is written; a name that stays inside is not.
TEST_F(SwapDBTest, NamesThatLeaveDeraAreRefusedAndNothingIsWritten) {
  namespace fs = std::filesystem;
  // Lists every file under the test drive, to show that a refused call wrote nothing at all.
  const auto dateien = [&] {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(laufwerk_.pfad()))
      r.push_back(e.path().string());
    return r;
  };
  const auto vorher = dateien();
  // Drive letters, roots, ".." steps (also after a subfolder) and forms such as "..." and ".. "
  // are all expected to be refused.
  for (const char* name : {"..\\X.DBF", "..\\..\\X", "C:\\X.DBF", "D:X.DBF", "\\X.DBF",
                           "/X.DBF", "_DB\\..\\..\\X.DBF", "...\\X.DBF", ".. \\X.DBF"}) {
    SCOPED_TRACE(name);
    for (const bool swap : {true, false}) {
      try {
        // Each name is tried as SwapDB's target and as FExport's alias; both pass it to
        // pruefe_dera_name.
        if (swap)
          (void)SwapDB(Value(1), Value(9), Value("FALL"), Value(name), Value(1));
        else
          (void)FExport(Value(1), Value(name));
        ADD_FAILURE() << "not refused";
      } catch (const plat::rt::Laufzeitfehler& f) {
        const std::string text = f.what();
        // The message quotes the name as given, then the fixed text in the program code page,
        // where ü is \x81.
        EXPECT_NE(text.find(std::string(" ") + name + " f\x81hrt aus C:\\DERA hinaus"),
                  std::string::npos)
            << text;
      }
      EXPECT_EQ(dateien(), vorher);
    }
  }
  // Once _DB exists, a target inside it stays within C:\DERA and is written there.
  fs::create_directory(dera("_DB"));
  EXPECT_TRUE(SwapDB(Value(1), Value(9), Value("FALL"), Value("_DB\\SWAP.DBF"), Value(1)));
  EXPECT_TRUE(fs::exists(dera("_DB/SWAP.DBF")));
}

}  // namespace
}  // namespace docgen
