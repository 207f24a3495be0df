/*
 * Tests the drive-mapped file helpers against a temporary folder mapped as drive C. The helpers
 * covered are atomic writes, whole-file reads, existence checks, folder creation, in-place writes,
 * and size and prefix reads. Each test gets a fresh folder with a subfolder "Basis". SetUp forgets
 * earlier drive mappings before mapping C, and TearDown forgets them again, so no mapping carries
 * over into another test. Paths are passed Windows-style in mixed letter case, and the results are
 * checked on the host side under the mapped folder.
 */
#include "platform/files/dateien.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace fs = std::filesystem;
using namespace plat::files;

namespace {

class DateienTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = ordner_.pfad();
    fs::create_directories(c_ / "Basis");
    // Clearing first drops any mapping an earlier test left in the process-wide table.
    vergiss_laufwerke();
    setze_laufwerk('C', c_);
  }
  void TearDown() override { vergiss_laufwerke(); }
  // Binary mode keeps embedded NUL bytes, which the first test writes on purpose.
  static std::string inhalt(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Counts the folder's entries, so a test can show that no temporary file was left beside the
  // target.
  int eintraege(const fs::path& ordner) const {
    return static_cast<int>(
        std::distance(fs::directory_iterator(ordner), fs::directory_iterator()));
  }
  bt::test::TempOrdner ordner_;
  fs::path c_;
};

TEST_F(DateienTest, AtomicWriteReplacesWholeFileKeepsRightsAndLeavesNothingBeside) {
  // The six-byte content has a NUL in the middle, so the write must take the full length and not
  // stop at the NUL.
  EXPECT_TRUE(schreibe_datei_atomar("C:\\basis\\R1_zug.xml", std::string("erst\0x", 6)).ok());
  EXPECT_EQ(inhalt(c_ / "Basis/R1_zug.xml"), std::string("erst\0x", 6));
  // Names are matched without regard to case, so "c:\\BASIS\\r1_ZUG.xml" finds Basis/R1_zug.xml.
  EXPECT_TRUE(datei_existiert("c:\\BASIS\\r1_ZUG.xml"));
  EXPECT_FALSE(ordner_existiert("c:\\BASIS\\r1_ZUG.xml"));

  // Mode 0640 is set so the next replace can show that the new file carries the old file's rights.
  fs::permissions(c_ / "Basis/R1_zug.xml", fs::perms(0640));
  EXPECT_TRUE(
      schreibe_datei_atomar("C:\\Basis\\r1_zug.XML", "zweit").ok());  // same file, other case
  EXPECT_EQ(inhalt(c_ / "Basis/R1_zug.xml"), "zweit");
  EXPECT_EQ(fs::status(c_ / "Basis/R1_zug.xml").permissions(), fs::perms(0640));
  // Only the target remains, so the atomic write left no temporary copy behind.
  EXPECT_EQ(eintraege(c_ / "Basis"), 1);
  EXPECT_EQ(lies_datei("C:\\Basis\\R1_zug.xml").value_or("?"), "zweit");
  EXPECT_FALSE(lies_datei("C:\\Basis\\fehlt.txt").has_value());
}

TEST_F(DateienTest, FailedWritesSayWhereAndWhyAndLeaveNoFile) {
  const plat::Erfolg fehlt = schreibe_datei_atomar("C:\\Fehlt\\R1_zug.xml", "x");
  ASSERT_FALSE(fehlt.ok());
  EXPECT_EQ(fehlt.art(), plat::FehlerArt::Fehlt);
  std::string fehler = fehlt.meldung();
  // The path as the office knows it, not the host folder it maps to.
  EXPECT_NE(fehler.find("C:\\Fehlt\\R1_zug.xml"), std::string::npos) << fehler;
  // The message must not contain the host folder that C maps to.
  EXPECT_EQ(fehler.find(c_.string()), std::string::npos) << fehler;
  EXPECT_NE(fehler.find("nicht vorhanden"), std::string::npos) << fehler;
  EXPECT_FALSE(fs::exists(c_ / "Fehlt"));

  fs::create_directories(c_ / "Basis/Ordner");
  // Writing onto an existing folder fails and leaves the folder in place.
  EXPECT_FALSE(schreibe_datei_atomar("C:\\Basis\\Ordner", "x").ok());
  EXPECT_TRUE(fs::is_directory(c_ / "Basis/Ordner"));

  if (::geteuid() != 0) {  // root may write anywhere
    // A read-only Basis makes creating a file in it fail with a permission error.
    fs::permissions(c_ / "Basis", fs::perms(0555));
    const plat::Erfolg verwehrt = schreibe_datei_atomar("C:\\Basis\\R2_zug.xml", "x");
    ASSERT_FALSE(verwehrt.ok());
    EXPECT_EQ(verwehrt.art(), plat::FehlerArt::Schreiben);
    EXPECT_NE(verwehrt.meldung().find("Berechtigung"), std::string::npos) << verwehrt.meldung();
    // Rights are restored before the check, so the folder is writable again afterwards.
    fs::permissions(c_ / "Basis", fs::perms(0755));
    EXPECT_FALSE(fs::exists(c_ / "Basis/R2_zug.xml"));
  }
}

TEST_F(DateienTest, FolderCreationWithAndWithoutParents) {
  // With false no parents are made; Basis exists, so only R17 is created.
  EXPECT_TRUE(erstelle_ordner("C:\\basis\\R17", false).ok());
  EXPECT_TRUE(fs::is_directory(c_ / "Basis/R17"));
  EXPECT_TRUE(erstelle_ordner("C:\\BASIS\\r17", false).ok());  // exists already: fine

  // Without parents, the missing folder Neu makes the call fail and nothing is created.
  const std::string fehler = erstelle_ordner("C:\\Neu\\R18", false).meldung();
  EXPECT_NE(fehler.find("konnte nicht angelegt werden"), std::string::npos) << fehler;
  EXPECT_FALSE(fs::exists(c_ / "Neu"));

  // The default argument creates the missing parent as well.
  EXPECT_TRUE(erstelle_ordner("C:\\Neu\\R18").ok());
  EXPECT_TRUE(ordner_existiert("c:\\neu\\r18"));

  std::ofstream(c_ / "Basis/datei") << "x";
  // A file in the way counts as a failure.
  EXPECT_FALSE(erstelle_ordner("C:\\Basis\\datei", false).ok());
}

// A file rewritten in place stays the same file and keeps what the shorter
// content does not reach; a missing file or folder is an error with the path.
TEST_F(DateienTest, InPlaceWriteKeepsTheFileAndItsTail) {
  EXPECT_TRUE(lege_datei_an("C:\\Basis\\brief.html").ok());
  std::ofstream(c_ / "Basis/brief.html") << "0123456789";
  // The inode is recorded to show that the in-place write keeps the same file.
  struct stat vorher {};
  ::stat((c_ / "Basis/brief.html").c_str(), &vorher);
  EXPECT_TRUE(lege_datei_an("c:\\basis\\BRIEF.HTML").ok()) << "an existing file stays";
  EXPECT_EQ(dateigroesse("C:\\Basis\\brief.html"), 10u);

  // "abc" overwrites the first three bytes of "0123456789", giving "abc3456789"; the file is not
  // truncated.
  EXPECT_TRUE(schreibe_an_ort("C:\\Basis\\brief.html", "abc").ok());
  EXPECT_EQ(inhalt(c_ / "Basis/brief.html"), "abc3456789");
  struct stat nachher {};
  ::stat((c_ / "Basis/brief.html").c_str(), &nachher);
  EXPECT_EQ(nachher.st_ino, vorher.st_ino);

  EXPECT_EQ(lies_anfang("C:\\Basis\\brief.html", 4), "abc3");
  // Asking for more bytes than the file holds returns the whole file.
  EXPECT_EQ(lies_anfang("C:\\Basis\\brief.html", 100), "abc3456789");
  EXPECT_EQ(lies_anfang("C:\\Basis\\fehlt.html", 4), std::nullopt);
  EXPECT_EQ(dateigroesse("C:\\Basis\\fehlt.html"), std::nullopt);

  // An in-place write does not create a missing file.
  const std::string fehler = schreibe_an_ort("C:\\Basis\\fehlt.html", "x").meldung();
  EXPECT_NE(fehler.find("fehlt.html konnte nicht geschrieben werden"), std::string::npos) << fehler;
  EXPECT_FALSE(fs::exists(c_ / "Basis/fehlt.html"));
  EXPECT_FALSE(lege_datei_an("C:\\Nirgends\\brief.html").ok());
}

}  // namespace
