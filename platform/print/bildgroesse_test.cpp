#include "platform/print/bildgroesse.h"

#include <gtest/gtest.h>

#include <QImage>

#include "testing/dateien/temp_ordner.h"

namespace plat::print {
namespace {

TEST(Bildgroesse, ReadsTheSizeFromTheHeader) {
  bt::test::TempOrdner tmp;
  ASSERT_TRUE(
      QImage(300, 200, QImage::Format_RGB32).save(QString::fromStdString(tmp / "quer.png")));
  ASSERT_TRUE(QImage(20, 30, QImage::Format_RGB32).save(QString::fromStdString(tmp / "hoch.PNG")));
  // The content decides, not the name.
  ASSERT_TRUE(
      QImage(5, 7, QImage::Format_RGB32).save(QString::fromStdString(tmp / "bild.dat"), "PNG"));
  bt::test::schreibe_bytes(tmp / "kaputt.png", "\x89PNG\r\n\x1a\n nur der Anfang");

  struct Fall {
    std::string name;
    std::optional<Bildgroesse> groesse;
  };
  for (const Fall& f : std::vector<Fall>{{"quer.png", Bildgroesse{300, 200}},
                                         {"hoch.PNG", Bildgroesse{20, 30}},
                                         {"bild.dat", Bildgroesse{5, 7}},
                                         {"kaputt.png", std::nullopt},
                                         {"fehlt.png", std::nullopt}}) {
    SCOPED_TRACE(f.name);
    const auto g = bildgroesse(tmp / f.name);
    ASSERT_EQ(g.has_value(), f.groesse.has_value());
    if (g) {
      EXPECT_EQ(g->breite, f.groesse->breite);
      EXPECT_EQ(g->hoehe, f.groesse->hoehe);
    }
  }
}

}  // namespace
}  // namespace plat::print
