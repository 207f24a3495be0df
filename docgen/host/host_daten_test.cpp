/*
 * Runs HostDaten against the demo tables, which are built into a temporary folder for each test,
 * and checks what an evaluated expression sees afterwards. The tests cover the first case, a named
 * case, set host variables, and the messages for unknown or deleted cases, bad settings and host
 * NTX files that cannot be used. Each test also checks that the tables close when the object ends
 * or its constructor throws. A scripted user stands in for the real one, so the tests can check
 * that no message was shown.
 */
#include "docgen/host/host_daten.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/expr/expr.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/tabellen_text.h"
#include "platform/ui/benutzer.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/tabellen/ntx_gegenprobe.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::expr::auswerten;
using plat::rt::Value;

// Builds a call with no case and no set variables unless the caller gives them.
HostAufruf aufruf(const fs::path& ordner, std::optional<long> fall = std::nullopt,
                  std::vector<std::pair<std::string, std::string>> setzen = {}) {
  HostAufruf a;
  a.datenordner = ordner;
  a.fall = fall;
  a.setzen = std::move(setzen);
  return a;
}

// The demo data folder, built from its source into a temporary folder.
class HostDatenTest : public ::testing::Test {
 protected:
  // The tests depend on the demo data: 1001 is the first case, 1003 has no items and 1004 has the
  // item "Kiefernsarg".
  void SetUp() override {
    for (const char* t : {"auftrag", "posten", "adressen"})
      plat::tables::baue_tabelle_aus_datei(
          std::string(BT_SOURCE_DIR) + "/demo/data/" + t + ".tabelle", dir_.pfad());
    fs::copy_file(std::string(BT_SOURCE_DIR) + "/demo/data/einstellungen.ini",
                  dir_ / "einstellungen.ini");
  }
  // Closes any table still open, so a test that stops midway leaves no work area open for the next
  // one.
  void TearDown() override { plat::tables::schliesse_alle(); }

  std::string text(const char* ausdruck) { return auswerten(ausdruck).text(); }

  bt::test::TempOrdner dir_;
  // benutzer_ must be declared before wechsel_: members are built in order and destroyed in
  // reverse, so the switch never outlives the user it points to.
  plat::ui::SkriptBenutzer benutzer_;
  plat::ui::BenutzerWechsel wechsel_{benutzer_};
};

TEST_F(HostDatenTest, WithoutACaseTheFirstCaseIsSetUpAsTheHostWould) {
  HostDaten host(aufruf(dir_.pfad()));
  EXPECT_EQ(plat::tables::gewaehlt(), 1);
  EXPECT_EQ(auswerten("1->auftrnr").zahl(), 1001);
  // The literal is split so that the letter after the hex escape is not read as part of it.
  EXPECT_EQ(text("TRIM(1->name)"),
            "Sch\x84"
            "fer");
  EXPECT_EQ(text("POSTEN->neu"), "g1  ");  // work area 3 sought on the case number
  EXPECT_EQ(auswerten("(3)->auftrnr").zahl(), 1001);
  EXPECT_EQ(text("5->kurz"), "FH001");  // the address table on the first key
  EXPECT_EQ(text("cDatver"), dir_.pfad() + "\\");
  EXPECT_EQ(text("CRLF"), "\r\n");
  EXPECT_EQ(text("cBU5"), "Bestattungshaus Sonnenschein");
  // The host variables come from the settings file, because no set variables were given.
  EXPECT_EQ(auswerten("nV").zahl(), 1);
  EXPECT_EQ(text("TO2"), "messewo");
  // TW2 keeps the field's trailing blanks and TW4 does not.
  EXPECT_EQ(text("oBest:TW2"), "Montag    ");  // the field, as stored
  EXPECT_EQ(text("oBest:TW4"), "Montag");
  EXPECT_EQ(plat::expr::typ_pruefen("cDruckerName"), "U");  // optional, not set here
  // Setting up without problems shows the user no message.
  EXPECT_TRUE(benutzer_.meldungen().empty());
}

TEST_F(HostDatenTest, ACaseIsFoundAndTheItemsFollowIt) {
  {
    HostDaten host(aufruf(dir_.pfad(), 1004));
    EXPECT_EQ(text("TRIM(1->name)"), "M\x81\xE1ig");
    EXPECT_EQ(text("TRIM(3->text)"), "Kiefernsarg");
    EXPECT_EQ(text("oBest:TW4"), "Montag");
  }
  {
    HostDaten host(aufruf(dir_.pfad(), 1003));  // a case without items
    // Without items, seeking the case number leaves work area 3 at end of file.
    EXPECT_TRUE(plat::tables::tabelle(3)->eof());
  }
  // Both objects have ended here, so work area 1 is closed and the settings variable is undefined
  // again.
  EXPECT_EQ(plat::tables::tabelle(1), nullptr);  // closed when the host data ends
  EXPECT_EQ(plat::expr::typ_pruefen("cBU5"), "U");
}

TEST_F(HostDatenTest, SetVariablesComeFirstAndWin) {
  // cBU5 is also defined in the settings file, and cNeu exists only here.
  HostDaten host(aufruf(dir_.pfad(), std::nullopt, {{"cBU5", "Anderes Haus"}, {"cNeu", "x"}}));
  EXPECT_EQ(text("cBU5"), "Anderes Haus");
  EXPECT_EQ(text("cNeu"), "x");
}

TEST_F(HostDatenTest, ProblemsAreReportedClearly) {
  // The constructor throws inside the temporary, and the next line checks that the tables it had
  // opened are closed again.
  EXPECT_THROW(HostDaten(aufruf(dir_.pfad(), 999)), HostFehler);
  EXPECT_EQ(plat::tables::tabelle(1), nullptr);  // nothing left open
  EXPECT_THROW(HostDaten(aufruf(dir_ / "fehlt")), HostFehler);
  {
    std::ofstream f(dir_ / "einstellungen.ini", std::ios::app);
    // The appended section gives work area 7 an index on a numeric field, which must be refused
    // with its type named.
    f << "[bereich 7]\ndatei = AUFTRAG.DBF\nalias = ZWEI\nindex = auftrnr\n";
  }
  try {
    HostDaten host(aufruf(dir_.pfad()));
    ADD_FAILURE();
  } catch (const HostFehler& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "der Index \"auftrnr\" von Bereich 7 ergibt keinen Text (Typ N)"),
              std::string::npos)
        << e.what();
  }
  // With no settings file, the message names the file.
  fs::remove(dir_ / "einstellungen.ini");
  try {
    HostDaten host(aufruf(dir_.pfad()));
    ADD_FAILURE();
  } catch (const HostFehler& e) {
    EXPECT_NE(std::string(e.what()).find("einstellungen.ini fehlt"), std::string::npos) << e.what();
  }
}

TEST_F(HostDatenTest, ADeletedCaseIsNamedAsDeleted) {
  {
    // The table is opened directly and closed at the end of this scope, before any HostDaten opens
    // it. Case 1003 is marked deleted and committed.
    auto t = plat::tables::oeffne_datei((dir_ / "AUFTRAG.DBF"));
    while (t->lese("auftrnr").zahl() != 1003) t->skip();
    t->loesche();
    t->commit();
  }
  // Returns the exception text, or "(geöffnet)" when the constructor succeeded.
  const auto meldung = [&](long fall) {
    try {
      HostDaten host(aufruf(dir_.pfad(), fall));
    } catch (const HostFehler& e) {
      return std::string(e.what());
    }
    return std::string("(geöffnet)");
  };
  // A deleted case gets a different message from one that never existed.
  EXPECT_EQ(meldung(1003), "Der Fall 1003 ist in " + (dir_ / "AUFTRAG.DBF") +
                               " gelöscht. Bitte wählen Sie einen anderen Fall.");
  EXPECT_EQ(meldung(999), "Den Fall 999 gibt es nicht in " + (dir_ / "AUFTRAG.DBF") +
                              ". Bitte prüfen Sie die Fallnummer.");
  HostDaten host(aufruf(dir_.pfad(), 1004));  // the cases around it stay as they were
  EXPECT_EQ(auswerten("1->auftrnr").zahl(), 1004);
}

// The settings with the host's NTX files for the items (case number as six
// characters) and the addresses (short key) instead of our own indexes.
class HostNtxTest : public HostDatenTest {
 protected:
  // Writes the host NTX files, then rewrites the settings so that items and addresses name those
  // files instead of index expressions.
  void SetUp() override {
    HostDatenTest::SetUp();
    bt::test::ntx_schreiben(dir_ / "POSTEN.DBF", dir_ / "POSTEN.NTX", "STR(AUFTRNR,6)", "AUFTRNR");
    bt::test::ntx_schreiben(dir_ / "ADRESSEN.DBF", dir_ / "ADRESSEN.NTX", "KURZ", "KURZ");
    einstellungen("ntx = POSTEN.NTX", "ntx = ADRESSEN.NTX");
  }
  // Both anchors must be present in the demo settings: if find returns npos, replace throws
  // std::out_of_range.
  void einstellungen(const std::string& posten, const std::string& adressen) {
    std::ifstream in(std::string(BT_SOURCE_DIR) + "/demo/data/einstellungen.ini");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string alt = "index = STR(auftrnr, 6)\nsuche";
    text.replace(text.find(alt), alt.size(), posten + "\nsuche");
    // 12 is the length of "index = kurz".
    text.replace(text.find("index = kurz"), 12, adressen);
    std::ofstream(dir_ / "einstellungen.ini", std::ios::trunc) << text;
  }
  // Opens case 1004 and returns the error text, or "kein Fehler".
  std::string fehler() {
    try {
      HostDaten host(aufruf(dir_.pfad(), 1004));
    } catch (const HostFehler& e) {
      return e.what();
    }
    return "kein Fehler";
  }
};

TEST_F(HostNtxTest, TheHostsIndexFilesPositionTheCaseAsOurOwnIndexDoes) {
  HostDaten host(aufruf(dir_.pfad(), 1004));
  EXPECT_EQ(text("TRIM(3->text)"), "Kiefernsarg");
  EXPECT_EQ(auswerten("3->auftrnr").zahl(), 1004);
  auto* adressen = plat::tables::tabelle(5);
  ASSERT_TRUE(adressen->suche("KM001"));
  EXPECT_EQ(text("TRIM(5->kurz)"), "KM001");
  // Only an exact key is found; the prefix misses and leaves the table at end of file.
  EXPECT_FALSE(adressen->suche("KM00"));  // exact match only
  EXPECT_TRUE(adressen->eof());
  // The items table's key may not change under the host's index; other fields may.
  auto* posten = plat::tables::tabelle(3);
  // The key is STR(AUFTRNR,6), so the case number is right-aligned in six characters.
  ASSERT_TRUE(posten->suche("  1004"));
  // Writing the indexed key field throws; the non-key field below can be written and is seen by
  // the next evaluation.
  EXPECT_THROW(posten->schreibe("auftrnr", Value(1005)), plat::tables::TabellenFehler);
  posten->schreibe("text", Value("Eichensarg"));
  posten->commit();
  EXPECT_EQ(text("TRIM(3->text)"), "Eichensarg");
  EXPECT_TRUE(benutzer_.meldungen().empty());
}

TEST_F(HostNtxTest, AnIndexThatCannotBeUsedIsRefusedNamingIt) {
  const std::string ntx = dir_ / "ADRESSEN.NTX";
  struct Fall {
    const char* was;
    const char* ausdruck;  // written into the index header
    const char* erwartet;
  };
  for (const Fall& f : {
           Fall{"unknown function", "GIBTESNICHT(KURZ)",
                "kann dieses Programm nicht auswerten (Typ U)"},
           Fall{"no expression", "KURZ +", "kann dieses Programm nicht auswerten (Typ UE)"},
           Fall{"a number", "LEN(KURZ)", "Zahlenschlüssel werden nicht unterstützt"},
       }) {
    SCOPED_TRACE(f.was);
    // Rewrites the index with the expression in its header but the keys from KURZ.
    bt::test::ntx_schreiben(dir_ / "ADRESSEN.DBF", ntx, f.ausdruck, "KURZ");
    const std::string text = fehler();
    EXPECT_NE(text.find("Der Index " + ntx), std::string::npos) << text;
    EXPECT_NE(text.find(f.erwartet), std::string::npos) << text;
    EXPECT_EQ(plat::tables::tabelle(1), nullptr);  // nothing left open
  }
  // The right expression over the wrong field: refused at the first record
  // the host positions on.
  bt::test::ntx_schreiben(dir_ / "ADRESSEN.DBF", ntx, "KURZ", "NAME1");
  EXPECT_NE(fehler().find("Der Index " + ntx + " passt nicht zur Tabelle"), std::string::npos)
      << fehler();
}

TEST_F(HostNtxTest, SettingsNamingBothIndexesOrAMissingFileAreRefused) {
  // The items' NTX file does not exist; the message gives its full path.
  einstellungen("ntx = FEHLT.NTX", "ntx = ADRESSEN.NTX");
  EXPECT_NE(fehler().find("Den Index " + (dir_ / "FEHLT.NTX") + " gibt es nicht"),
            std::string::npos)
      << fehler();
  // The items section names both an index expression and an NTX file.
  einstellungen("ntx = POSTEN.NTX\nindex = STR(auftrnr, 6)", "ntx = ADRESSEN.NTX");
  EXPECT_NE(fehler().find("nennt index und ntx"), std::string::npos) << fehler();
}

}  // namespace
}  // namespace docgen
