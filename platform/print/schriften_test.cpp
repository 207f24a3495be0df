/*
 * Checks the font metrics against the fonts installed on the machine. The Windows faces must
 * resolve to their Liberation fonts with fixed advances, widths must scale linearly with the point
 * size, a missing face must fall back with ersatz set, and the names of one family must share one
 * cached object.
 */
#include "platform/print/schriften.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat::print {
namespace {

// Advances in font units (of 2048 to the em) as the Liberation fonts, and so
// the Windows faces they stand in for, define them.
TEST(Schriften, WindowsFacesAreMeasuredWithTheirLiberationFonts) {
  struct Fall {
    std::string name, familie;
    int m, w, blank, ae;  // "M", "W", " " and "ä"
  };
  // Different case, quoting, blanks and a trailing CSS list must all reduce to the same family and
  // the same advances.
  for (const Fall& f : std::vector<Fall>{
           {"Times New Roman", "Liberation Serif", 1821, 1933, 512, 909},
           {"times new roman", "Liberation Serif", 1821, 1933, 512, 909},
           {"\"Times New Roman\", serif", "Liberation Serif", 1821, 1933, 512, 909},
           {" 'Arial' ,sans-serif", "Liberation Sans", 1706, 1933, 569, 1139},
           {"Arial", "Liberation Sans", 1706, 1933, 569, 1139},
           {"Courier New", "Liberation Mono", 1229, 1229, 1229, 1229},
           {"Courier", "Liberation Mono", 1229, 1229, 1229, 1229},
       }) {
    SCOPED_TRACE(f.name);
    const Schriftmasse& s = schrift(f.name);
    EXPECT_EQ(s.familie, f.familie);
    EXPECT_FALSE(s.ersatz);
    EXPECT_EQ(s.einheiten_pro_em, 2048);
    EXPECT_EQ(s.einheiten("M"), f.m);
    EXPECT_EQ(s.einheiten("W"), f.w);
    EXPECT_EQ(s.einheiten(" "), f.blank);
    EXPECT_EQ(s.einheiten("\x84"), f.ae);                     // code page 850
    // 2*M + W + blank holds only because einheiten adds single advances and applies no pair
    // adjustment.
    EXPECT_EQ(s.einheiten("MW M"), 2 * f.m + f.w + f.blank);  // no kerning
  }
}

TEST(Schriften, WidthsScaleWithThePointSize) {
  const Schriftmasse& s = schrift("Times New Roman");
  for (double pt : {8.0, 10.0, 12.0, 36.0}) {
    // Worked example at 10 pt: 1821 / 2048 * 10 * 25.4 / 72 gives about 3.137 mm.
    EXPECT_DOUBLE_EQ(s.millimeter("M", pt), 1821.0 / 2048 * pt * 25.4 / 72) << pt;
    EXPECT_DOUBLE_EQ(s.millimeter("MM", pt), 2 * s.millimeter("M", pt)) << pt;
  }
  // An empty text adds no advances and measures 0 mm.
  EXPECT_EQ(s.millimeter("", 10), 0);
}

TEST(Schriften, AFaceThatIsNotInstalledIsMeasuredWithFontconfigsChoice) {
  // Only the first family is asked for, so "monospace" after the comma plays no part and angefragt
  // is the missing face.
  const Schriftmasse& s = schrift("\"Gibt Es Nicht Grotesk\", monospace");
  EXPECT_TRUE(s.ersatz);
  EXPECT_EQ(s.angefragt, "Gibt Es Nicht Grotesk");
  EXPECT_FALSE(s.familie.empty());
  EXPECT_GT(s.einheiten("M"), 0);

  // A generic family is what the system chooses; nothing stands in for it.
  EXPECT_FALSE(schrift("monospace").ersatz);
  EXPECT_GT(schrift("monospace").einheiten("M"), 0);
}

TEST(Schriften, AFaceIsReadOnceAndSharedByItsNames) {
  const Schriftmasse& a = schrift("Courier");
  // Equal addresses show that the cache hands back one object per family, whichever of its names
  // is used.
  EXPECT_EQ(&a, &schrift("Courier"));
  EXPECT_EQ(&a, &schrift("Courier New"));
  EXPECT_EQ(&a, &schrift("Liberation Mono"));
  EXPECT_NE(&a, &schrift("Arial"));
}

TEST(Schriften, FamilyNames) {
  EXPECT_EQ(familie_fuer("\"Consolas\", monospace"), "Consolas");
  EXPECT_EQ(familie_fuer("'Segoe UI'"), "Segoe UI");
  EXPECT_EQ(familie_fuer("  DejaVu Sans  , serif"), "DejaVu Sans");
  EXPECT_EQ(familie_fuer("COURIER"), "Liberation Mono");
  // A non-ASCII name must arrive at fontconfig as UTF-8.
  EXPECT_EQ(familie_fuer("Sch\x94n"), "Sch\xC3\xB6n");  // code page 850 in, UTF-8 out
  EXPECT_TRUE(generische_familie("Sans-Serif"));
  EXPECT_FALSE(generische_familie("Arial"));
}

}  // namespace
}  // namespace plat::print
