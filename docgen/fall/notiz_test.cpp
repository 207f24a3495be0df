/*
 * Tests notiz_eintragen on a case table kept in a file, with a virtual clock set to a fixed local
 * time. UhrWechsel installs that clock, so both the date in the line and the lock wait are under
 * the test's control. Results are checked by opening the case file again through a separate
 * handle, as another program would. A second handle also stands for another place that holds or
 * wants the record's lock.
 */
#include "docgen/fall/notiz.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/tables/arbeitsbereiche.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"

namespace {

using namespace docgen;
using namespace docgen::fall;
using plat::process::VirtuelleUhr;
namespace tb = plat::tables;

// The expected line for label "Brief Friedhof": the clock's day and the test case's contact person
// in layout 2.
constexpr const char* kZeile =
    "Brief Friedhof: 11.12.2026, Frau Erika Musterfrau, Lindenweg 3, 20095 Hamburg";

class NotizTest : public ::testing::Test {
 protected:
  // The notes as another program reads them from the file.
  std::string notiz_auf_platte() {
    auto t = tb::oeffne_datei((fall_.ordner() / "fall.dbf").string());
    return t->lese("notiz").text();
  }

  test::TestFall fall_;
  // uhr_ is declared before wechsel_, which takes it, so it is constructed first.
  VirtuelleUhr uhr_{VirtuelleUhr::lokal(2026, 12, 11, 9, 30)};
  plat::process::UhrWechsel wechsel_{uhr_};
};

TEST_F(NotizTest, NoteIsAddedOnceADayAndTheRecordIsReleased) {
  fall_.setze_fall("notiz", plat::rt::Value("Aufnahme am 10.12.2026"));
  EXPECT_EQ(notiz_eintragen("Brief Friedhof"), NotizErgebnis::Eingetragen);
  const std::string einmal = std::string("Aufnahme am 10.12.2026\r\n") + kZeile;
  EXPECT_EQ(notiz_auf_platte(), einmal);

  // The same day gives the same line, so the second call finds it and the file stays unchanged.
  EXPECT_EQ(notiz_eintragen("Brief Friedhof"), NotizErgebnis::SchonDa);
  EXPECT_EQ(notiz_auf_platte(), einmal);

  // A day later the date part differs, so a new line is appended after the first note.
  uhr_.vor(std::chrono::hours(24));
  EXPECT_EQ(notiz_eintragen("Brief Friedhof"), NotizErgebnis::Eingetragen);
  EXPECT_EQ(notiz_auf_platte(),
            einmal +
                "\r\nBrief Friedhof: 12.12.2026, Frau Erika Musterfrau, Lindenweg 3, "
                "20095 Hamburg");

  // Released: another place can lock the record now.
  auto andere = tb::oeffne_datei((fall_.ordner() / "fall.dbf").string());
  // This lock succeeds only if notiz_eintragen released the record.
  EXPECT_TRUE(andere->sperre());
  EXPECT_TRUE(fall_.benutzer().meldungen().empty());

  EXPECT_EQ(notiz_eintragen("   "), NotizErgebnis::OhneNotiz);
}

TEST_F(NotizTest, ALockedRecordGivesAMessageAndNoNoteAfterAFewSeconds) {
  auto andere = tb::oeffne_datei((fall_.ordner() / "fall.dbf").string());
  // The other handle holds the lock for the whole wait.
  ASSERT_TRUE(andere->sperre());
  EXPECT_EQ(notiz_eintragen("Brief Friedhof"), NotizErgebnis::Gesperrt);
  EXPECT_EQ(notiz_auf_platte(), "");
  // 300 hundredths are the 3 s of kNotizSperrWarten, counted by the virtual clock instead of
  // waited.
  EXPECT_EQ(uhr_.geschlafen_hundertstel(), 300);
  ASSERT_EQ(fall_.benutzer().meldungen().size(), 1u);
  EXPECT_EQ(fall_.benutzer().meldungen()[0],
            std::string("Der Auftrag wird gerade an einem anderen Platz bearbeitet.\r\n"
                        "Diese Notiz wurde nicht eingetragen:\r\n") +
                kZeile);

  // The other place noted the same line meanwhile: it is not added a second time.
  andere->schreibe("notiz", plat::rt::Value(std::string("\r\n") + kZeile));
  andere->commit();
  andere->entsperre();
  // The check under the lock reads the other place's committed line, so nothing is added.
  EXPECT_EQ(notiz_eintragen("Brief Friedhof"), NotizErgebnis::SchonDa);
  EXPECT_EQ(notiz_auf_platte(), std::string("\r\n") + kZeile);
}

TEST_F(NotizTest, AMemoPointerPastTheMemoFilesEndGivesAMessageAndChangesNothing) {
  fall_.setze_fall("notiz", plat::rt::Value("Aufnahme am 10.12.2026"));
  const auto dbf = fall_.ordner() / "fall.dbf";
  const auto dbt = fall_.ordner() / "fall.dbt";
  // The memo pointer now points past the file's end, so the first read of notiz throws, before any
  // lock is taken.
  std::filesystem::resize_file(dbt, 512);  // the memo's block is gone
  const std::string vorher_dbf = bt::test::lies_bytes(dbf.string());

  EXPECT_EQ(notiz_eintragen("Brief Friedhof"), NotizErgebnis::Schreibfehler);
  ASSERT_EQ(fall_.benutzer().meldungen().size(), 1u);
  const std::string m = fall_.benutzer().meldungen()[0];
  EXPECT_EQ(m.rfind("Die Notiz wurde nicht eingetragen:\r\nDie Memodatei ", 0), 0u) << m;
  EXPECT_NE(m.find("fall.dbt ist besch\x84"
                   "digt: Block 1 liegt au\xE1"
                   "erhalb der Datei"),
            std::string::npos)
      << m;
  // Neither file was changed by the failed attempt.
  EXPECT_EQ(bt::test::lies_bytes(dbf.string()), vorher_dbf);
  EXPECT_EQ(std::filesystem::file_size(dbt), 512u);
  auto andere = tb::oeffne_datei(dbf.string());
  EXPECT_TRUE(andere->sperre());  // not left locked
}

}  // namespace
