// Damaged files: every one gives an error naming the file, and nothing is
// written to a file that could not be read.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/dbt_memo.h"
#include "platform/tables/struktur.h"
#include "testing/dateien/temp_ordner.h"

namespace plat::tables {
namespace {

// One kind of damage: a name for failure output, a change applied to copies of the good DBF and
// DBT bytes, and a part that the error message must contain.
struct Schaden {
  const char* name;
  std::function<void(std::string& dbf, std::string& dbt)> anrichten;
  const char* meldung_teil;  // part of the message besides the file name
};

// Low byte first, the way the header stores its header length at offset 8 and its record length at
// offset 10.
void setze_u16(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

TEST(Beschaedigt, DamagedFilesGiveClearErrorsAndStayUntouched) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "fall.dbf";
  const std::string dbt = dir / "fall.dbt";
  // Record length is 1 + 10 + 10 = 21: the deletion byte, the C field and the 10-byte memo
  // reference.
  erzeuge_tabelle(dbf, {{"name", 'C', 10, 0}, {"notiz", 'M', 10, 0}});
  {
    auto t = oeffne_datei(dbf);
    t->anhaengen();
    t->schreibe("name", rt::Value("Anna"));
    t->schreibe("notiz", rt::Value("Eine Notiz"));
    t->anhaengen();
    t->schreibe("name", rt::Value("Bernd"));
    t->commit();
  }
  const std::string gut_dbf = bt::test::lies_bytes(dbf);
  const std::string gut_dbt = bt::test::lies_bytes(dbt);
  // A 32-byte file header, two 32-byte field descriptors and the end byte: 32 + 64 + 1 = 97.
  const int kopf = 32 + 2 * 32 + 1;

  // Each case damages one spot. Cutting to 97 + 25 bytes leaves one whole 21-byte record of two.
  // Byte 32 + 11 = 43 is the first field's type byte, and byte 32 its first name byte. A record
  // length of 30 contradicts the 21 the fields add up to. A header length of 40 is below the 65
  // one field needs. Turning the 10-long name field into D breaks the date length of 8.
  const std::vector<Schaden> faelle = {
      {"leer", [](std::string& b, std::string&) { b.clear(); }, "zu kurz"},
      {"abgeschnitten im Kopf", [](std::string& b, std::string&) { b.resize(50); },
       "endet im Kopf"},
      {"abgeschnitten in den Sätzen", [&](std::string& b, std::string&) { b.resize(kopf + 25); },
       "abgeschnitten"},
      {"fremde Kennung", [](std::string& b, std::string&) { b[0] = '\x99'; }, "Kennung 0x99"},
      {"Satzlänge falsch", [](std::string& b, std::string&) { setze_u16(b, 10, 30); },
       "Satzlänge 30"},
      {"Kopflänge zu klein", [](std::string& b, std::string&) { setze_u16(b, 8, 40); },
       "Kopflänge 40"},
      {"Feldende fehlt", [&](std::string& b, std::string&) { b[kopf - 1] = 'X'; },
       "Feldbeschreibung"},
      {"Feldtyp unbekannt", [](std::string& b, std::string&) { b[32 + 11] = 'Z'; }, "Feldtyp Z"},
      {"Feldname leer", [](std::string& b, std::string&) { b[32] = '\0'; }, "Feldname"},
      {"Datumsfeld zu lang", [](std::string& b, std::string&) { b[32 + 11] = 'D'; }, "Länge 8"},
      {"Memodatei fehlt", [](std::string&, std::string& m) { m = "<weg>"; }, "fehlt die Memodatei"},
      {"Memodatei zu kurz", [](std::string&, std::string& m) { m.resize(2); }, "zu kurz"},
  };
  for (const auto& f : faelle) {
    std::string b = gut_dbf, m = gut_dbt;
    f.anrichten(b, m);
    bt::test::schreibe_bytes(dbf, b);
    // "<weg>" is only a marker meaning that the memo file is deleted rather than rewritten.
    if (m == "<weg>")
      std::filesystem::remove(dbt);
    else
      bt::test::schreibe_bytes(dbt, m);
    try {
      // Goes through the work areas, so the message must name the folder and the specific reason.
      oeffne(1, dbf);
      ADD_FAILURE() << f.name << ": opened";
    } catch (const TabellenFehler& e) {
      EXPECT_NE(e.utf8().find(dir.pfad()), std::string::npos) << f.name << ": " << e.utf8();
      EXPECT_NE(e.utf8().find(f.meldung_teil), std::string::npos) << f.name << ": " << e.utf8();
    }
    // A refused open leaves area 1 empty and both files exactly as damaged, which shows that
    // nothing was written back.
    EXPECT_EQ(tabelle(1), nullptr) << f.name;
    EXPECT_EQ(bt::test::lies_bytes(dbf), b) << f.name << ": the table was written to";
    if (m != "<weg>") {
      EXPECT_EQ(bt::test::lies_bytes(dbt), m) << f.name << ": the memo file was written to";
    }
  }
  schliesse_alle();
}

// Tables of other programs are no damage: they are refused as not supported,
// naming what they are, and stay untouched.
TEST(Beschaedigt, OtherVariantsAreRefusedAsNotSupportedNamingThem) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "fremd.dbf";
  // This table has no memo field; byte 32 + 32 + 11 = 75 is the type byte of its second field,
  // BETRAG.
  erzeuge_tabelle(dbf, {{"name", 'C', 10, 0}, {"betrag", 'N', 8, 2}});
  const std::string gut = bt::test::lies_bytes(dbf);
  struct Fall {
    std::size_t stelle;
    char byte;
    const char* meldung_teil;
  };
  for (const Fall& f : std::vector<Fall>{
           {0, '\x30', "Visual-FoxPro-Tabelle (Kennung 0x30)"},
           {0, '\x31', "Visual-FoxPro-Tabelle (Kennung 0x31)"},
           {0, '\x32', "Visual-FoxPro-Tabelle (Kennung 0x32)"},
           {0, '\xF5', "FoxPro-2-Tabelle mit Memodatei (Kennung 0xF5)"},
           {0, '\xFB', "FoxBASE-Tabelle (Kennung 0xFB)"},
           {0, '\x04', "dBase-7-Tabelle (Kennung 0x04)"},
           {0, '\x8B', "dBase-IV-Tabelle mit Memodatei (Kennung 0x8B)"},
           {0, '\x8C', "dBase-7-Tabelle mit Memodatei (Kennung 0x8C)"},
           {32 + 32 + 11, 'I', "Feld BETRAG hat den Typ I"},  // FoxPro's integer
           {32 + 32 + 11, 'T', "Feld BETRAG hat den Typ T"},  // FoxPro's date and time
       }) {
    // Each case changes one byte: the version byte at offset 0, or the second field's type.
    std::string b = gut;
    b[f.stelle] = f.byte;
    bt::test::schreibe_bytes(dbf, b);
    try {
      oeffne(1, dbf);
      ADD_FAILURE() << f.meldung_teil << ": opened";
    } catch (const TabellenFehler& e) {
      EXPECT_NE(e.utf8().find("Die Tabelle " + dbf + " wird nicht unterstützt: "),
                std::string::npos)
          << e.utf8();
      EXPECT_NE(e.utf8().find(f.meldung_teil), std::string::npos) << e.utf8();
      // These are refusals of known formats, so the message must not call the file damaged.
      EXPECT_EQ(e.utf8().find("beschädigt"), std::string::npos) << e.utf8();
    }
    EXPECT_EQ(bt::test::lies_bytes(dbf), b) << f.meldung_teil;
  }
  schliesse_alle();
}

TEST(Beschaedigt, MemoReferencesOutsideTheMemoFileAreReportedWhenRead) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "fall.dbf";
  erzeuge_tabelle(dbf, {{"name", 'C', 10, 0}, {"notiz", 'M', 10, 0}});
  {
    auto t = oeffne_datei(dbf);
    t->anhaengen();
    t->schreibe("notiz", rt::Value("Eine Notiz"));
    t->commit();
  }
  std::string b = bt::test::lies_bytes(dbf);
  // The memo reference of record 1: header 97, deletion byte 1 and the 10-byte name field, so it
  // starts at byte 108.
  const std::size_t memo = 32 + 2 * 32 + 1 + 1 + 10;
  // One reference points past the end of the memo file and the other is not a number; both must
  // fail only when the memo is read, not when the table is opened.
  for (const char* verweis : {"       999", "      12x3"}) {
    b.replace(memo, 10, verweis);
    bt::test::schreibe_bytes(dbf, b);
    auto t = oeffne_datei(dbf);
    // The other fields of the damaged record still read; the later check for "fall.db" fits a
    // message naming either fall.dbf or fall.dbt.
    EXPECT_EQ(t->lese("name").text(), std::string(10, ' '));  // the other fields stay readable
    try {
      (void)t->lese("notiz");
      ADD_FAILURE() << verweis;
    } catch (const TabellenFehler& e) {
      EXPECT_NE(e.utf8().find("fall.db"), std::string::npos) << e.utf8();
      EXPECT_NE(e.utf8().find("beschädigt"), std::string::npos) << e.utf8();
    }
  }
}

// A fuzzing find: a memo file whose header points to block 0xFFFFFFFF as the
// next free one. Appending a memo must not write two terabytes out, and the
// message names the memo file. The input holds the DBF and the DBT as the
// table fuzz target takes them: two length bytes, the DBF, then the DBT.
TEST(Beschaedigt, GarbageNextFreeBlockRefusesTheMemoAndWritesNothingFarOut) {
  bt::test::TempOrdner dir;
  const std::string eingabe =
      bt::test::lies_bytes(BT_SOURCE_DIR "/fuzz/tabellen/seeds/fuzz_dbf_lesen/dbf-lesen-oom.bin");
  ASSERT_GT(eingabe.size(), 2u);
  // The first two bytes of the seed give the DBF's length, low byte first; the DBT takes the rest.
  const std::size_t dbf_laenge = static_cast<unsigned char>(eingabe[0]) |
                                 static_cast<std::size_t>(static_cast<unsigned char>(eingabe[1]))
                                     << 8;
  const std::string dbf = dir / "f.dbf", dbt = dir / "f.dbt";
  bt::test::schreibe_bytes(dbf, eingabe.substr(2, dbf_laenge));
  bt::test::schreibe_bytes(dbt, eingabe.substr(2 + dbf_laenge));
  const std::string memo_vorher = bt::test::lies_bytes(dbt);

  auto t = oeffne_datei(dbf);
  t->anhaengen();
  // Relies on the seed's memo field being its last one, which the ASSERT then confirms.
  const int memo = t->feld_anzahl();  // the last field is the memo
  ASSERT_EQ(t->feld_typ(memo), 'M');
  try {
    t->schreibe(memo, rt::Value("memo"));
    ADD_FAILURE() << "the memo was written";
  } catch (const TabellenFehler& e) {
    EXPECT_EQ(e.utf8(), "Die Memodatei " + dbt +
                            " ist beschädigt: der nächste freie Block 4294967295 liegt hinter "
                            "dem Dateiende (1 Blöcke)");
  }
  // The appended record remains with an empty memo, and the memo file is byte for byte as before.
  t->gehe_zu(t->anzahl());
  EXPECT_EQ(t->lese(memo).text(), "");  // the new record holds no memo
  EXPECT_EQ(bt::test::lies_bytes(dbt), memo_vorher);
}

TEST(Beschaedigt, MemoReadsAndWritesStopAtTheLongestMemo) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "fall.dbf", dbt = dir / "fall.dbt";
  erzeuge_tabelle(dbf, {{"notiz", 'M', 10, 0}});
  {
    auto t = oeffne_datei(dbf);
    t->anhaengen();
    t->schreibe(1, rt::Value("x"));  // the record refers to block 1
    t->commit();
  }
  const std::size_t gross = DbtMemo::kMaxText;
  struct Fall {
    const char* name;
    std::string ab_block_1;
    std::optional<std::string> erwartet;  // none: the damage message
  };
  // The end-mark cases: one or two 0x1A bytes end the text, a text running to the end of the file
  // is read whole, exactly kMaxText bytes are allowed, and more than that without an end mark is
  // damage.
  const std::vector<Fall> faelle = {
      {"end mark", "Notiz\x1a\x1a" + std::string(600, '\0'), "Notiz"},
      {"single end mark", "Notiz\x1a", "Notiz"},
      {"runs to the end of the file", "Notiz ohne Ende", "Notiz ohne Ende"},
      {"longest memo", std::string(gross, 'x') + "\x1a\x1a", std::string(gross, 'x')},
      {"no end mark within the longest memo", std::string(gross + 100, 'x'), std::nullopt},
  };
  for (const Fall& f : faelle) {
    std::string kopf(DbtMemo::kBlock, '\0');
    // Block 0 is the header, and the text takes its length rounded up to whole blocks; a text
    // shorter than one block gives 1 + 1 = 2.
    const std::size_t bloecke = 1 + (f.ab_block_1.size() + DbtMemo::kBlock - 1) / DbtMemo::kBlock;
    // The count goes into the first four header bytes, low byte first, where the header keeps the
    // next free block.
    for (int i = 0; i < 4; ++i) kopf[i] = static_cast<char>((bloecke >> (8 * i)) & 0xFF);
    bt::test::schreibe_bytes(dbt, kopf + f.ab_block_1);
    auto t = oeffne_datei(dbf);
    try {
      // A TabellenFehler here is right only for the case that expects none; the catch checks that
      // and the exact message.
      const std::string text = t->lese(1).text();
      if (f.erwartet)
        EXPECT_EQ(text, *f.erwartet) << f.name;
      else
        ADD_FAILURE() << f.name << ": read " << text.size() << " bytes";
    } catch (const TabellenFehler& e) {
      EXPECT_FALSE(f.erwartet) << f.name << ": " << e.utf8();
      EXPECT_EQ(e.utf8(), "Die Memodatei " + dbt +
                              " ist beschädigt: der Memotext ab Block 1 hat im ersten MB keine "
                              "Endemarke")
          << f.name;
    }
  }
  // A text longer than the longest memo is refused before anything is written.
  auto t = oeffne_datei(dbf);
  const std::string vorher = bt::test::lies_bytes(dbt);
  // One byte over kMaxText is refused and the memo file keeps its bytes; exactly kMaxText is then
  // written and read back.
  EXPECT_THROW(t->schreibe(1, rt::Value(std::string(gross + 1, 'x'))), TabellenFehler);
  EXPECT_EQ(bt::test::lies_bytes(dbt), vorher);
  t->schreibe(1, rt::Value(std::string(gross, 'y')));
  t->commit();
  EXPECT_EQ(t->lese(1).text(), std::string(gross, 'y'));
}

TEST(Beschaedigt, MissingAndForeignFilesAreNamed) {
  bt::test::TempOrdner dir;
  try {
    oeffne(1, dir / "gibtsnicht.dbf");
    ADD_FAILURE();
  } catch (const TabellenFehler& e) {
    // A missing file gets its own message, not a damage message.
    EXPECT_EQ(e.utf8(), "Die Tabelle " + (dir / "gibtsnicht.dbf") + " gibt es nicht");
  }
  // A folder is refused as well, because it is not a regular file.
  EXPECT_THROW(oeffne(1, dir.pfad()), TabellenFehler);  // a folder
}

}  // namespace
}  // namespace plat::tables
