// Text crosses a table's edge in the table's own code page, which its
// language byte names; what cannot cross is refused with a message.
#include "platform/tables/sprachtreiber.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "testing/dateien/temp_ordner.h"

namespace plat::tables {
namespace {

using rt::Value;

// Split into separate literals so a hex escape cannot swallow the letter that follows it.
const std::string kMueller850 =
    "M\x81ller Stra\xE1"
    "e";                                     // Müller Straße in code page 850
const std::string kZeichen850 = "\xCF\xF8";  // ¤°

// A table made here and then marked with the language byte `sprache`.
std::string markierte_tabelle(const bt::test::TempOrdner& dir, unsigned char sprache) {
  std::string pfad = dir / "fremd.dbf";
  erzeuge_tabelle(pfad, {{"name", 'C', 14, 0}, {"notiz", 'M', 10, 0}});
  std::string b = bt::test::lies_bytes(pfad);
  // The table is made with the usual header byte and then patched, so its first open happens under
  // the foreign driver.
  b[29] = static_cast<char>(sprache);
  bt::test::schreibe_bytes(pfad, b);
  return pfad;
}

// Returns the sentinel "(kein Fehler)" when nothing throws, so a comparison against an expected
// message fails visibly; other exception types pass through.
std::string fehler_von(const std::function<void()>& f) {
  try {
    f();
  } catch (const TabellenFehler& e) {
    return e.utf8();
  }
  return "(kein Fehler)";
}

TEST(Sprachtreiber, TextIsStoredInTheTablesCodePageAndReadInCodePage850) {
  struct Fall {
    unsigned char sprache;
    std::string text850, gespeichert;
  };
  // Each case gives the driver byte, the text as the program holds it in 850, and the bytes
  // expected in the file.
  for (const Fall& f : std::vector<Fall>{
           {0x00, kMueller850, kMueller850},  // no driver: the office's own code page 850
           {0x02, kMueller850, kMueller850},
           {0x01, kMueller850, kMueller850},  // 437 has both letters where 850 has them
           {0x03, kMueller850,
            "M\xFCller Stra\xDF"
            "e"},
           {0x57, kMueller850,
            "M\xFCller Stra\xDF"
            "e"},
           {0xC8, kMueller850,
            "M\xFCller Stra\xDF"
            "e"},
           {0x04, kMueller850,
            "M\x9Fller Stra\xA7"
            "e"},
           {0x65, kZeichen850, "\xFD\xF8"},
           {0x66, kZeichen850, "\xAF\xF8"},
       }) {
    SCOPED_TRACE(static_cast<int>(f.sprache));
    bt::test::TempOrdner dir;
    const std::string pfad = markierte_tabelle(dir, f.sprache);
    {
      auto t = oeffne_datei(pfad);
      t->anhaengen();
      t->schreibe("name", Value(f.text850));
      t->schreibe("notiz", Value(f.text850 + "\r\n" + f.text850));
      t->commit();
      // roh(1) is compared with the expected stored bytes, before any conversion back to 850.
      EXPECT_EQ(t->roh(1).substr(0, f.gespeichert.size()), f.gespeichert);
    }
    EXPECT_NE(bt::test::lies_bytes(pfad).find(f.gespeichert), std::string::npos);
    // The memo text, line break included, lands in the .dbt in the same code page.
    EXPECT_NE(bt::test::lies_bytes(dir / "fremd.dbt").find(f.gespeichert + "\r\n" + f.gespeichert),
              std::string::npos);
    auto t = oeffne_datei(pfad);
    // Reading converts back to 850 and keeps the field's blank padding to 14 bytes.
    EXPECT_EQ(t->lese("name").text(), f.text850 + std::string(14 - f.text850.size(), ' '));
    EXPECT_EQ(t->lese("notiz").text(), f.text850 + "\r\n" + f.text850);
    // Writing leaves the language byte as it was.
    EXPECT_EQ(static_cast<unsigned char>(bt::test::lies_bytes(pfad)[29]), f.sprache);
  }
}

TEST(Sprachtreiber, CharactersThatCannotCrossAreRefusedNamingFieldAndRecord) {
  bt::test::TempOrdner dir;
  // Windows-1252 has the euro sign, code page 850 does not.
  std::string pfad = markierte_tabelle(dir, 0x03);
  {
    auto t = oeffne_datei(pfad);
    t->anhaengen();
    t->anhaengen();
    t->commit();
  }
  std::string b = bt::test::lies_bytes(pfad);
  // Start of record 2: 32 header bytes, two 32-byte field descriptors and a terminator byte give
  // 97, and record 1's 25 bytes (delete flag, 14 for name, 10 for notiz) bring it to 122.
  const std::size_t satz2 = 32 + 2 * 32 + 1 + 25;
  // The +1 skips record 2's delete flag, so the 7 bytes land at the start of NAME.
  b.replace(satz2 + 1, 7, "5 \x80 bar");
  bt::test::schreibe_bytes(pfad, b);
  {
    auto t = oeffne_datei(pfad);
    t->gehe_zu(2);
    // Byte 0x80 sits at index 2 of the field and is reported one-based, as Stelle 3.
    EXPECT_EQ(fehler_von([&] { (void)t->lese("name"); }),
              "Die Tabelle " + pfad +
                  " enthält in Feld NAME von Satz 2 ein Zeichen, das es in Codepage 850 nicht "
                  "gibt (Byte 0x80 an Stelle 3, Codepage 1252)");
    EXPECT_EQ(t->roh(1).substr(0, 7), "5 \x80 bar");  // the bytes stay reachable
  }

  // Code page 866 has no ü: the write is refused before anything reaches the file.
  bt::test::TempOrdner dir2;
  // Driver 0x65 is code page 866 in kTreiber.
  pfad = markierte_tabelle(dir2, 0x65);
  auto t = oeffne_datei(pfad);
  t->anhaengen();
  t->schreibe("name", Value("alt"));
  t->commit();
  const std::string dbf = bt::test::lies_bytes(pfad);
  const std::string dbt = bt::test::lies_bytes(dir2 / "fremd.dbt");
  for (const char* feld : {"name", "notiz"}) {
    const std::string f = fehler_von([&] { t->schreibe(feld, Value(kMueller850)); });
    EXPECT_NE(f.find("das Zeichen \"ü\" gibt es in der Codepage 866 der Tabelle nicht (Stelle 2)"),
              std::string::npos)
        << f;
    EXPECT_NE(f.find(pfad), std::string::npos) << f;
  }
  // A commit after both refused writes must add nothing, as the byte comparisons below confirm.
  t->commit();
  EXPECT_EQ(bt::test::lies_bytes(pfad), dbf);
  EXPECT_EQ(bt::test::lies_bytes(dir2 / "fremd.dbt"), dbt);
}

TEST(Sprachtreiber, UnknownAndMultiByteDriversRefuseTheTableNamingTheByte) {
  struct Fall {
    unsigned char sprache;
    const char* meldung_teil;
  };
  for (const Fall& f : std::vector<Fall>{
           {0x05, "unbekannter Sprachtreiber 0x05"},
           {0xFF, "unbekannter Sprachtreiber 0xFF"},
           {0x7B, "der Sprachtreiber 0x7B steht für die Mehrbyte-Codepage 932"},
           {0x4D, "der Sprachtreiber 0x4D steht für die Mehrbyte-Codepage 936"},
           {0x68,
            "der Sprachtreiber 0x68 steht für Codepage 895 (Kamenicky (Czech) MS-DOS), die "
            "sich nicht umwandeln lässt"},
       }) {
    bt::test::TempOrdner dir;
    const std::string pfad = markierte_tabelle(dir, f.sprache);
    const std::string vorher = bt::test::lies_bytes(pfad);
    // The failed open must leave work area 1 empty and the file bytes unchanged, as the next
    // checks confirm.
    const std::string meldung = fehler_von([&] { oeffne(1, pfad); });
    EXPECT_NE(meldung.find("Die Tabelle " + pfad + " wird nicht unterstützt: "), std::string::npos)
        << meldung;
    EXPECT_NE(meldung.find(f.meldung_teil), std::string::npos) << meldung;
    EXPECT_EQ(tabelle(1), nullptr);
    EXPECT_EQ(bt::test::lies_bytes(pfad), vorher);
  }
}

}  // namespace
}  // namespace plat::tables
