/*
 * Builds zip packages with different entries in a temporary folder and checks the verdict of
 * odt_mangel for each. It then feeds byte strings that libzip does not open as a package.
 */
#include "platform/files/odt_paket.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/dateien/temp_ordner.h"
#include "testing/dateien/zip_paket.h"

namespace {

using plat::files::OdtMangel;
using Eintraege = std::vector<std::pair<std::string, std::string>>;

// A std::string copy of the mimetype, so it can be concatenated as in the "-template" case.
const std::string kOdt(plat::files::kOdtMimetype);

// Each kind of file that carries the name .odt, by what it holds.
TEST(OdtPaket, NurEinTextdokumentDesTextprogrammsIstEineOdtDatei) {
  struct Fall {
    const char* name;
    Eintraege eintraege;
    std::optional<OdtMangel> mangel;
  };
  const std::vector<Fall> faelle = {
      {"Textdokument", {{"mimetype", kOdt}, {"content.xml", "<inhalt/>"}}, std::nullopt},
      {"beliebiges Zip",
       {{"content.xml", "<inhalt/>"}, {"bild.png", "PNG"}},
       OdtMangel::OhneMimetype},
      {"leeres Zip", {}, OdtMangel::OhneMimetype},
      {"Tabellendokument",
       {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}},
       OdtMangel::AndererTyp},
      {"Vorlage eines Textdokuments",
       {{"mimetype", kOdt + "-template"}, {"content.xml", "<x/>"}},
       OdtMangel::AndererTyp},
      {"ohne Inhalt", {{"mimetype", kOdt}, {"styles.xml", "<stile/>"}}, OdtMangel::OhneInhalt},
  };
  bt::test::TempOrdner ordner;
  for (const Fall& f : faelle) {
    // The same file is overwritten in each round.
    const std::string pfad = ordner / "a.odt";
    ASSERT_TRUE(bt::test::schreibe_zip(pfad, f.eintraege)) << f.name;
    EXPECT_EQ(plat::files::odt_mangel(bt::test::lies_bytes(pfad)), f.mangel) << f.name;
  }
  // The empty string is rejected before libzip is called; the other strings are too short or plain
  // text.
  for (const std::string bytes : {"", "PK", "PK\x03\x04", "Text"})
    EXPECT_EQ(plat::files::odt_mangel(bytes), OdtMangel::KeinPaket) << bytes;
}

}  // namespace
