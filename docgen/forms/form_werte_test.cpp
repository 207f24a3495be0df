/*
 * Pins the derived values: form names with and without the forms-folder prefix and case-sensitive
 * search, the case folder, the dated and pattern names, and the date swap. It also pins line
 * heights from layout::zeilenhoehe_mm as written by cm_text, and the defaults form_parameter gives
 * to left-out parameters.
 */
#include "docgen/forms/form_werte.h"

#include <gtest/gtest.h>

#include <cmath>

#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/layout/dokumentparameter.h"

namespace docgen::forms {
namespace {

TEST(FormWerte, FormNameFromTheDefinitionOrTemplateFile) {
  struct Fall {
    const char* cFile;
    const char* endung;
    bool gross;
    const char* name;
  };
  for (const Fall& f : {
           // Only the cases with gross set find an ending whose letter case differs. An empty
           // cFile stays empty.
           Fall{"F\\Antrag.txt", ".txt", false, "Antrag"},
           Fall{"Antrag.txt", ".txt", false, "Antrag"},
           // Without ".txt" the whole value stays, backslash included.
           Fall{"F\\Antrag", ".txt", false, "F\\Antrag"},
           // ".txt" is searched as written.
           Fall{"F\\Antrag.TXT", ".txt", false, "F\\Antrag.TXT"},
           Fall{"F\\Sterbefall.odt", ".ODT", true, "Sterbefall"},
           Fall{"F\\Sterbefall.Odt", ".ODT", true, "Sterbefall"},
           Fall{"", ".txt", false, ""},
       }) {
    EXPECT_EQ(formname(f.cFile, f.endung, f.gross), f.name) << f.cFile;
  }
}

TEST(FormWerte, CaseFolderAndDatedNames) {
  // The data folder "D\" is prefixed as given. Names built from the case number 123 contain
  // "000123".
  DokumentNamen n = dokument_namen("D\\", fallnummer_text(123), "Antrag", "09.12.2026", ".html");
  EXPECT_EQ(n.ordner, "D\\Scans\\Dokumente\\000123\\Antrag");
  EXPECT_EQ(n.datei, "D\\Scans\\Dokumente\\000123\\Antrag\\Antrag_000123_09.12.2026.html");
  EXPECT_EQ(n.pdf, "D\\Scans\\Dokumente\\000123\\Antrag\\Antrag_000123_09.12.2026.pdf");
  EXPECT_EQ(n.datei_ur, "D\\Scans\\Dokumente\\000123\\Antrag\\Antrag_000123_*.html");
  EXPECT_EQ(n.pdf_ur, "D\\Scans\\Dokumente\\000123\\Antrag\\Antrag_000123_*.pdf");

  // Only datei and pdf change; the pattern names and the folder stay as they were.
  auf_tag_setzen(n, "01.12.2026");
  EXPECT_EQ(n.datei, "D\\Scans\\Dokumente\\000123\\Antrag\\Antrag_000123_01.12.2026.html");
  EXPECT_EQ(n.pdf, "D\\Scans\\Dokumente\\000123\\Antrag\\Antrag_000123_01.12.2026.pdf");
  EXPECT_EQ(datum_aus_name("Antrag_000123_01.12.2026.html"), "01.12.2026");
  // An underscore inside the form name does not disturb the date lookup.
  EXPECT_EQ(datum_aus_name("Sterbe_fall_000123_02.12.2026.odt"), "02.12.2026");

  EXPECT_EQ(fallnummer_text(1001), "001001");
  // Six digits need no padding.
  EXPECT_EQ(fallnummer_text(999999), "999999");
}

TEST(FormWerte, LineHeightFromParameterAndFontSize) {
  struct Fall {
    const char* zeile;
    const char* groesse;
    double mm;
    const char* cm;
  };
  for (const Fall& f : {
           // Each row gives a line-height parameter and font size with the millimetres and
           // centimetre text expected. "0.5" and "0.2" read as 5.0 and 2.0 mm, "0.49cm" as 4.9 mm.
           // "0.14" and "0.1" with 18pt give 8.89 and 6.35 mm. "0" and unreadable text give 0.
           Fall{"0.14", "18pt", 8.89, "0.89"},  // the defaults
           Fall{"0.5", "18pt", 5.0, "0.50"},
           Fall{"0.2", "18pt", 2.0, "0.20"},  // 0.2 is not below 0.2
           Fall{"0.1", "18pt", 6.35, "0.64"},
           Fall{"0.49cm", "10", 4.9, "0.49"},
           Fall{"0", "12pt", 0.0, "0.00"},
           Fall{"abc", "12pt", 0.0, "0.00"},
       }) {
    const double mm = layout::zeilenhoehe_mm(f.zeile, f.groesse);
    EXPECT_NEAR(mm, f.mm, 0.005) << f.zeile << " " << f.groesse;
    // The millimetres divided by 10, with two decimals: 8.89 gives "0.89".
    EXPECT_EQ(cm_text(mm / 10), f.cm) << f.zeile << " " << f.groesse;
  }
}

TEST(FormWerte, LeftOutParametersTakeTheirDefaults) {
  // A default Value for every left-out parameter. Eleven are passed, and only the first two are
  // given.
  const plat::rt::Value nichts;
  const plat::rt::Value body("Text"), formular("F\\Seite1.png");
  const layout::Dokumentparameter p =
      form_parameter({&body, &formular, &nichts, &nichts, &nichts, &nichts, &nichts, &nichts,
                      &nichts, &nichts, &nichts});
  EXPECT_EQ(p.cContainer, "Text");
  EXPECT_EQ(p.cFormular, "F\\Seite1.png");
  // The font default keeps its inner quotes and the serif fallback.
  EXPECT_EQ(p.cFont, "\"Times New Roman\", serif");
  EXPECT_EQ(p.cFSize, "18pt");
  EXPECT_EQ(p.cFormSeite, "1cm 1cm 1cm 2cm");
  EXPECT_EQ(p.cZeileCM, "0.14");
  EXPECT_EQ(p.cNotiz_Bez, "");
  EXPECT_EQ(p.cFile, "");
  EXPECT_EQ(p.cMail_Adr, "");
  EXPECT_EQ(p.cMail_Betr, "");
}

}  // namespace
}  // namespace docgen::forms
