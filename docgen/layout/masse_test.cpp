#include "docgen/layout/masse.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/expr/expr.h"
#include "platform/expr/fehler.h"
#include "platform/files/pfad.h"
#include "platform/print/papier.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"

namespace docgen {
namespace {

// The width the measurement must give: the advance in font units (2048 to the
// em) at the size, in tenths of a millimetre rounded, divided by 100.
double erwartet(double einheiten, double punkt) {
  return std::round(einheiten * punkt * 254.0 / (72.0 * 2048)) / 100;
}

TEST(FontBreite, MeasuresWithTheFacesOwnAdvanceWidths) {
  struct Fall {
    std::string font, groesse;
    std::optional<std::string> text;
    double einheiten, punkt;
  };
  // Times New Roman: M 1821, W 1933, blank 512. Arial: M 1706, W 1933.
  // Courier New: every character 1229.
  for (const Fall& f : std::vector<Fall>{
           // One character: its width in millimetres (measured ten times).
           {"Times New Roman", "10", "M", 10 * 1821, 10},
           {"Times New Roman", "8pt", "M", 10 * 1821, 8},
           {"Times New Roman", "12", "M", 10 * 1821, 12},
           {"Times New Roman", " 36", "W", 10 * 1933, 36},
           {"Courier New", "10", "M", 10 * 1229, 10},
           {"Courier", "8pt", std::nullopt, 10 * 1229, 8},  // no text: one blank
           {"\"Times New Roman\", serif", "10", "W", 10 * 1933, 10},
           // Longer texts: their width in centimetres.
           {"Times New Roman", "10", "MM", 2 * 1821, 10},
           {"Times New Roman", "12", "M W", 1821 + 512 + 1933, 12},
           {"Courier New", "10", "Garten, Hof", 11 * 1229, 10},
           {"Arial", "10", "MW", 1706 + 1933, 10},
           // Marks do not count; a closing mark without an opening one does.
           {"Arial", "10", "<b>MW</b>", 1706 + 1933, 10},
           {"Arial", "10", "<b><u>M</u></b><i>W</i>", 1706 + 1933, 10},
           {"Courier New", "10", "M</b>", 5 * 1229, 10},
           {"Courier New", "10", "<b>M", 10 * 1229, 10},
           // Nothing to measure.
           {"Times New Roman", "10", "", 0, 10},
           {"Times New Roman", "", "MM", 0, 0},
       }) {
    SCOPED_TRACE(f.font + " " + f.groesse + " " + f.text.value_or("(kein Text)"));
    const double b =
        f.text ? FontBreite(f.font, f.groesse, *f.text) : FontBreite(f.font, f.groesse);
    EXPECT_DOUBLE_EQ(b, erwartet(f.einheiten, f.punkt));
  }
  // "MM" in centimetres is about a fifth of "M" in millimetres.
  EXPECT_NEAR(FontBreite("Times New Roman", "10", "MM"),
              FontBreite("Times New Roman", "10", "M") / 5, 0.01);
}

TEST(FontBreite, AMissingFaceIsMeasuredWithTheSystemsChoiceAndLoggedOnce) {
  bt::test::TempOrdner tmp;
  plat::expr::setze_fehlerprotokoll(tmp / "fehler.log");
  const double a = FontBreite("\"Gibt Es Nicht Antiqua\", serif", "10", "MMM");
  const double b = FontBreite("Gibt Es Nicht Antiqua", "10", "MMM");
  plat::expr::setze_fehlerprotokoll({});
  EXPECT_GT(a, 0);
  EXPECT_EQ(a, b);
  const std::string log = bt::test::lies_bytes(tmp / "fehler.log");
  EXPECT_NE(log.find("\"Gibt Es Nicht Antiqua\" ist nicht installiert, gemessen mit \""),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;  // one line
}

TEST(FormSize, PageSizeFromTheImagesHeader) {
  test::TestFall fall;
  bt::test::TempOrdner tmp;
  std::filesystem::create_directories(tmp / "F");
  const auto bild = [&](const std::string& name, int b, int h, const char* format = "PNG") {
    ASSERT_TRUE(
        QImage(b, h, QImage::Format_RGB32).save(QString::fromStdString(tmp / name), format));
  };
  bild("F/quer.png", 350, 248);
  bild("F/hoch.PNG", 248, 350);
  bild("F/quadrat.png", 100, 100);
  bild("F/quer.jpg", 350, 248);  // a landscape image, but not named as a PNG
  bt::test::schreibe_bytes(tmp / "F/kaputt.png", "kein Bild");
  // The data folder as the host gives it: a Windows path on a mapped drive.
  plat::files::setze_laufwerk('D', tmp.pfad());
  fall.setze_variable("cDatver", "D:\\");

  struct Fall {
    std::string formular, breite, hoehe;
  };
  for (const Fall& f : std::vector<Fall>{
           {"F\\quer.png", "29.7cm", "21cm"},
           {"F/quer.png", "29.7cm", "21cm"},
           {"f\\HOCH.png", "21cm", "29.7cm"},  // names without regard to case
           {"F\\quadrat.png", "29.7cm", "29.7cm"},
           {"F\\quer.jpg", "21cm", "29.7cm"},  // only PNG images count
           {"F\\kaputt.png", "21cm", "29.7cm"},
           {"F\\fehlt.png", "21cm", "29.7cm"},
           {"", "21cm", "29.7cm"},
       }) {
    SCOPED_TRACE(f.formular);
    const Seitengroesse g = FormSize(f.formular);
    EXPECT_EQ(g.breite, f.breite);
    EXPECT_EQ(g.hoehe, f.hoehe);
  }
  // By name, as the form writers call it.
  EXPECT_EQ(plat::expr::auswerten("FormSize('F\\quer.png')[1] + FormSize('F\\quer.png')[2]").text(),
            "29.7cm21cm");
  plat::files::vergiss_laufwerke();

  // A data folder off the mapped drives, as the runner gives it.
  fall.setze_variable("cDatver", tmp.pfad() + "\\");
  EXPECT_EQ(FormSize("F\\quer.png").breite, "29.7cm");
}

TEST(FNT_set, SetsTheFirstAndTheSecondOnlyWhenBothAreGiven) {
  test::TestFall fall;
  fall.setze_variable("cFS", "10");
  fall.setze_variable("cFF", "Times New Roman");
  EXPECT_TRUE(plat::expr::auswerten("FNT_set(@cFS, '12', @cFF, 'Arial')").logisch());
  EXPECT_EQ(plat::expr::auswerten("cFS + '|' + cFF").text(), "12|Arial");
  plat::expr::auswerten("FNT_set(@cFS, '14', @cFF, '')");
  EXPECT_EQ(plat::expr::auswerten("cFS + '|' + cFF").text(), "14|Arial");
  plat::expr::auswerten("FNT_set(@cFS, '9')");
  EXPECT_EQ(plat::expr::auswerten("cFS + '|' + cFF").text(), "9|Arial");
}

TEST(PrinterPS, TheSurfaceIsThePrintableAreaOfThePrintersPaper) {
  test::TestFall fall;
  const plat::print::Papier p = plat::print::papier("", 1);
  const Zeichenflaeche z = PrinterPS();
  EXPECT_EQ(z.breite, p.werte[4] - p.werte[2]);
  EXPECT_EQ(z.hoehe, p.werte[5] - p.werte[3]);
  EXPECT_EQ(z.orientierung, 1);
  EXPECT_EQ(PrinterPS("", std::nullopt, true).breite, p.werte[6]);
  if (plat::print::standarddrucker().empty()) {
    // No printer: A4 in tenths of a millimetre and in pixels at 600 dpi.
    EXPECT_EQ(z.breite, 2100);
    EXPECT_EQ(z.hoehe, 2970);
    EXPECT_EQ(PrinterPS("", 2).breite, 2970);
    EXPECT_EQ(PrinterPS("", 2, true).hoehe, 4961);
  }
  EXPECT_EQ(z.schacht, 0);
  fall.setze_variable("cSchacht", "3");
  EXPECT_EQ(PrinterPS().schacht, 3);
  EXPECT_EQ(plat::expr::auswerten("PrinterPS('', 1):SCHACHT").zahl(), 3);
}

}  // namespace
}  // namespace docgen
