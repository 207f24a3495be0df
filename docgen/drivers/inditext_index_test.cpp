#include "docgen/drivers/inditext_index.h"

#include <gtest/gtest.h>

namespace docgen::drivers {
namespace {

TEST(InditextIndex, ZeilenWieSieImIndexStehen) {
  const std::string lang(230, 'x');
  EXPECT_EQ(index_zeilen("a.txt,b.png  \r\n\r\nc.txt\nd.txt\re.txt"),
            (std::vector<std::string>{"a.txt,b.png", "", "c.txt", "d.txt", "e.txt"}));
  // A line longer than 200 characters goes on in a further line.
  EXPECT_EQ(index_zeilen(lang + "\r\n"),
            (std::vector<std::string>{std::string(200, 'x'), std::string(30, 'x')}));
  EXPECT_TRUE(index_zeilen("").empty());
}

TEST(InditextIndex, FelderUndIhreVorgaben) {
  const IndexEintrag kurz = zerlege_zeile("brief1.txt,brief1.png", "F\\");
  EXPECT_EQ(kurz.cFile, "F\\brief1.txt");
  EXPECT_EQ(kurz.cFormular, "F\\brief1.png");
  EXPECT_EQ(kurz.cFont, "\"Consolas\", monospace");
  EXPECT_EQ(kurz.cFSize, "12pt");
  EXPECT_EQ(kurz.cFormSeite, "1cm 1cm 1cm 2cm");
  EXPECT_EQ(kurz.cZeileCM, "0.49cm");
  EXPECT_EQ(kurz.cNotiz_Bez, "");
  EXPECT_EQ(kurz.cMail_Adr, "Adresse von Hand eingeben");
  EXPECT_EQ(kurz.cMail_Betr, "Formular f\x81r Sterbefall");

  const IndexEintrag voll =
      zerlege_zeile("Antrag.txt,Antrag1.png,Arial,11pt,0cm,0.5cm,Antrag,FH001,Betreff", "F\\");
  EXPECT_EQ(voll.cFont, "Arial");
  EXPECT_EQ(voll.cFSize, "11pt");
  EXPECT_EQ(voll.cFormSeite, "0cm");
  EXPECT_EQ(voll.cZeileCM, "0.5cm");
  EXPECT_EQ(voll.cNotiz_Bez, "Antrag");
  EXPECT_EQ(voll.cMail_Adr, "FH001");
  EXPECT_EQ(voll.cMail_Betr, "Betreff");

  // An empty field between commas is a field; an empty last one is none.
  const IndexEintrag leer = zerlege_zeile("Vollmacht.txt,,,10pt,", "F\\");
  EXPECT_EQ(leer.cFormular, "F\\");
  EXPECT_EQ(leer.cFont, "");
  EXPECT_EQ(leer.cFSize, "10pt");
  EXPECT_EQ(leer.cFormSeite, "1cm 1cm 1cm 2cm");
  EXPECT_EQ(zerlege_zeile("", "F\\").cFile, "F\\");
}

TEST(InditextIndex, NamenAusDemDatenordnerHinausWerdenErkannt) {
  struct Fall {
    const char* zeile;
    const char* hinaus;  // "" when the line stays inside
  };
  for (const Fall& f : {
           Fall{"Antrag.txt,Antrag1.png", ""},
           Fall{"Unter\\Antrag.txt,Seiten\\x..y.png", ""},
           Fall{"..\\geheim.txt", "F\\..\\geheim.txt"},
           Fall{"Antrag.txt,..\\..\\bild.png", "F\\..\\..\\bild.png"},
           Fall{"a\\..\\b.txt", "F\\a\\..\\b.txt"},
           Fall{"Antrag.txt,C:\\Windows\\bild.png", "F\\C:\\Windows\\bild.png"},
           Fall{"Antrag.txt,D:bild.png", "F\\D:bild.png"},
       }) {
    SCOPED_TRACE(f.zeile);
    const auto r = fuehrt_hinaus(zerlege_zeile(f.zeile, "F\\"));
    EXPECT_EQ(r.value_or(""), f.hinaus);
  }
  // The folder itself may be the way out as well.
  EXPECT_TRUE(fuehrt_hinaus(zerlege_zeile("a.txt", "\\etc\\")).has_value());
  EXPECT_TRUE(fuehrt_hinaus(zerlege_zeile("a.txt", "/etc/")).has_value());
}

TEST(InditextIndex, ErsterPlatzhalterUndSeinePositionen) {
  struct Fall {
    const char* vorlage;
    const char* cVariable;
    int positionen;
  };
  for (const Fall& f : {
           Fall{"Text $('',120,45) weiter $(x,1,2) ", "''", 2},
           Fall{"$(TRIM(1->name),820,215,1070) ", "TRIM(1->name)", 3},
           Fall{"$(cText,500,3000,250,1200) ", "cText,500,3000", 2},
           Fall{"$(BriefAdresse(1,'FH001'),220,960,215,670) ", "BriefAdresse(1,'FH001'),220", 3},
           Fall{"Anrede $(cName) und mehr", "(cName)", 0},
           Fall{"$(a,1) ", "(a,1)", 0},
           Fall{"ohne Platzhalter", "", 0},
           Fall{"$(offen,1,2", "offen", 2},
       }) {
    SCOPED_TRACE(f.vorlage);
    const ErsterPlatzhalter r = erster_platzhalter(f.vorlage);
    EXPECT_EQ(r.cVariable, f.cVariable);
    EXPECT_EQ(r.positionen, f.positionen);
  }
}

TEST(InditextIndex, StadttabelleNachSystemOderOrt) {
  EXPECT_EQ(buero_aus_stadttabelle("15", "")->cBuero, "Herne");
  EXPECT_EQ(buero_aus_stadttabelle("", "Essen-Steele Essen")->cBuero, "Essen");
  // The offices are tried in their order: Dortmund's code wins over the city.
  EXPECT_EQ(buero_aus_stadttabelle("14", "Gelsenkirchen")->cBuero, "Dortmund");
  EXPECT_EQ(buero_aus_stadttabelle("16", "")->cRufnummer, "0208 / 85 27 14");
  EXPECT_FALSE(buero_aus_stadttabelle("SON01", "K\x94ln Frechen").has_value());
}

}  // namespace
}  // namespace docgen::drivers
