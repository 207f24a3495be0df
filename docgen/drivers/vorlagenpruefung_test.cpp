#include "docgen/drivers/vorlagenpruefung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/funktionen.h"
#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/dateien/zip_paket.h"
#include "testing/fall/testfall.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;

class Vorlagenpruefung : public ::testing::Test {
 protected:
  Vorlagenpruefung() {
    fs::create_directories(ordner_ / "F");
    fall_.setze_variable("cBU5", "Bestattungshaus Sonnenschein");
    fall_.setze_variable("cBU6", "0221 / 94 38 27-0");
    fall_.setze_variable("lMann", true);
    fall_.setze_variable("cName", "Garten");
  }
  // A file of the form folder, given as UTF-8 and written in Windows-1252.
  void datei(const std::string& name, const std::string& utf8) {
    bt::test::schreibe_bytes(ordner_ / ("F/" + name), plat::text::utf8_to_cp1252(utf8));
  }
  // The findings as "LINE:COLUMN: text" in UTF-8.
  // (A font's stand-in is fontconfig's choice: cut off.)
  std::vector<std::string> pruefe(const std::string& name, const std::string& bytes,
                                  bool mit_fall = false) {
    std::vector<std::string> aus;
    for (const auto& b :
         drivers::pruefe_vorlage(ordner_ / ("F/" + name), bytes, "F/" + name, mit_fall)) {
      std::string text = plat::text::cp850_to_utf8(b.text);
      text = text.substr(0, text.find("; es wird mit"));
      aus.push_back(std::to_string(b.zeile) + ":" + std::to_string(b.spalte) + ": " + text);
    }
    return aus;
  }

  test::TestFall fall_;
  bt::test::TempOrdner ordner_;
};

TEST_F(Vorlagenpruefung, EinFormularMitVielenFehlernNenntJedenMitZeileUndSpalte) {
  datei("inditextF.txt", "Antrag.txt,Fehlt.png,Arial,11pt,0cm,0.49cm\r\n");
  datei("Seite2.png", "PNG");
  // Windows-1252 with the euro sign, which the program cannot hold.
  const std::string antrag =
      "Name    $(TRIM(1->name),800,250,620) \r\n"
      "Vorname $(IIF(lMann,1->vorname,cGibtEsNicht),800,250,700) \r\n"
      "Ort $(cName,250,1x00) \r\n"
      "\x80 $(1->nmae,250,900) \r\n"
      "$('Seite2.png') $('Seite3.png') \r\n"
      "$(cName,250,1000 \r\n"
      "$(cBuero,250,1100) $(cRufnummer,250,1200) $(cHeute,250,1300) "
      "$(FNT_set(@cFS,'12',@cFF,'Keine Solche Schrift')) $(cName,250,1400) ";
  EXPECT_EQ(pruefe("Antrag.txt", antrag),
            (std::vector<std::string>{
                "1:1: Der Hintergrund Fehlt.png (Zeile 1 von inditextF.txt) fehlt.",
                "2:9: Variable nicht vorhanden: cGibtEsNicht",
                "3:5: Die Position \"1x00\" ist keine Zahl.",
                "4:1: Das Zeichen Euro-Zeichen (U+20AC) kann das Programm nicht darstellen.",
                "4:3: Feld nicht vorhanden: 1->nmae",
                "5:17: Das Seitenbild Seite3.png gibt es nicht.",
                "6:1: Die schließende Klammer \")\" des Platzhalters fehlt.",
                "7:62: Die Schrift Keine Solche Schrift ist nicht installiert",
            }));
}

TEST_F(Vorlagenpruefung, EinBriefWirdAlsBriefGeprueftUndDerFallNurMitFall) {
  datei("inditextF.txt", "Antrag.txt,,Arial,11pt,0cm,0.49cm\r\nBrief.txt,,Arial,11pt,2cm,0\r\n");
  const std::string brief =
      "Guten Tag $(TRIM(1->name)) \r\n"
      "am $(cHeute) in $(cOrtt) $(TRIM(1->name))\r\n"
      "$(cBuero) $(cRufnummer) $(IIF(lMann,\"'Herr'\",\"cFehlt\")) ";
  EXPECT_EQ(pruefe("Brief.txt", brief),
            (std::vector<std::string>{
                "2:17: Variable nicht vorhanden: cOrtt",
                "2:26: Nach der schließenden Klammer \")\" fehlt das Leerzeichen.",
            }));
  EXPECT_TRUE(pruefe("Brief.txt", "Guten Tag $(TRIM(1->name)) ", true).empty());

  // An error that only the case's values bring: reported with --case alone,
  // at its placeholder, and never written to the error log.
  // The function passes the type check (its first call for a placeholder)
  // and fails when the value is taken, as a case's value may make it.
  int aufrufe = 0;
  plat::rt::registriere_funktion("NurMitWerten", [&](plat::rt::Argumente&) -> plat::rt::Value {
    if (++aufrufe % 2 == 1) return plat::rt::Value("x");
    throw std::runtime_error("Kein Wert");
  });
  const std::string mit_fehler = "A $(cName) \r\n  $(NurMitWerten()) $(cName) ";
  EXPECT_TRUE(pruefe("Brief.txt", mit_fehler).empty());
  EXPECT_EQ(pruefe("Brief.txt", mit_fehler, true),
            std::vector<std::string>{"2:3: Fehler im Ausdruck: (NurMitWerten()) Kein Wert"});
}

// A field of the case whose value holds a placeholder that would write is
// named with the field, where the template prints it (with the case).
TEST_F(Vorlagenpruefung, EinSchreibenderPlatzhalterInEinemFeldWirdMitDemFeldGenannt) {
  datei("inditextF.txt", "Brief.txt,,Arial,11pt,2cm,0\r\n");
  fall_.setze_fall("messewo", plat::rt::Value("$(FExport(1)) "));
  const std::string brief = "Guten Tag\r\nin $(TRIM(1->messewo)) ";
  std::vector<std::string> befunde = pruefe("Brief.txt", brief);
  const auto gefunden = [&](const std::string& anfang) {
    return std::any_of(befunde.begin(), befunde.end(),
                       [&](const std::string& b) { return b.rfind(anfang, 0) == 0; });
  };
  EXPECT_FALSE(gefunden("2:4: Das Feld")) << ::testing::PrintToString(befunde);
  befunde = pruefe("Brief.txt", brief, true);
  EXPECT_TRUE(
      gefunden("2:4: Das Feld 1->MESSEWO des Falls enthält einen Platzhalter, der FEXPORT "
               "aufruft: $(FExport(1))"))
      << ::testing::PrintToString(befunde);
  EXPECT_TRUE(gefunden("2:4: FExport schreibt oder startet ein Programm"))
      << ::testing::PrintToString(befunde);
}

// An index names templates and backgrounds that must be there; an ODT
// template must be a text document of the word processor.
TEST_F(Vorlagenpruefung, EinIndexNenntJedeFehlendeVorlageUndEineOdtMussEineSein) {
  datei("Brief.txt", "Text");
  datei("Druck.odt", "PK");
  const std::string index =
      "Brief.txt,,Arial,11pt,2cm,0\r\n"
      "Breif.txt,,Arial,11pt,2cm,0\r\n"
      "\r\n"
      "Druck.odt,,,,,,Auftrag\r\n"
      "Antrag.txt,Antrag1.png,Arial,11pt,0cm,0.49cm\r\n"
      "..\\Brief.txt\r\n";
  EXPECT_EQ(pruefe("inditextF.txt", index),
            (std::vector<std::string>{
                "2:1: Die Vorlage Breif.txt gibt es nicht.",
                "5:1: Die Vorlage Antrag.txt gibt es nicht.",
                "5:1: Der Hintergrund Antrag1.png fehlt.",
                "6:1: Die Zeile f\u00fchrt aus dem Datenordner hinaus: ..\\Brief.txt",
            }));
  // Any zip renamed to .odt is none: the package must say it is a text document.
  const std::string paket = ordner_ / "paket.zip";
  ASSERT_TRUE(bt::test::schreibe_zip(
      paket, {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}));
  EXPECT_TRUE(pruefe("Druck.odt", bt::test::lies_bytes(paket)).empty());
  ASSERT_TRUE(bt::test::schreibe_zip(paket, {{"content.xml", "<x/>"}}));
  EXPECT_EQ(
      pruefe("Druck.odt", bt::test::lies_bytes(paket)),
      std::vector<std::string>{"1:1: Die Datei ist keine ODT-Datei: das Paket hat keinen "
                               "Eintrag mimetype (application/vnd.oasis.opendocument.text)."});
  EXPECT_EQ(pruefe("Druck.odt", "Text"),
            std::vector<std::string>{"1:1: Die Datei ist keine ODT-Datei."});
}

}  // namespace
}  // namespace docgen
