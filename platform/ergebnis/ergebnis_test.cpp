#include "platform/ergebnis/ergebnis.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

plat::Ergebnis<int> halbiere(int n) {
  if (n % 2 != 0) return plat::fehler(plat::FehlerArt::Ungueltig, "ungerade");
  return n / 2;
}

TEST(Ergebnis, CarriesTheValueOrTheKindAndMessage) {
  auto gut = halbiere(8);
  ASSERT_TRUE(gut);
  EXPECT_EQ(*gut, 4);

  auto schlecht = halbiere(3);
  ASSERT_FALSE(schlecht);
  EXPECT_EQ(schlecht.art(), plat::FehlerArt::Ungueltig);
  EXPECT_EQ(schlecht.meldung(), "ungerade");
}

TEST(Ergebnis, MovesValuesThatCannotBeCopied) {
  plat::Ergebnis<std::unique_ptr<std::string>> e(std::make_unique<std::string>("x"));
  ASSERT_TRUE(e.ok());
  std::unique_ptr<std::string> p = std::move(e).wert();
  EXPECT_EQ(*p, "x");
}

TEST(Ergebnis, VoidIsSuccessUntilGivenAFehler) {
  plat::Erfolg gut;
  EXPECT_TRUE(gut.ok());
  plat::Erfolg schlecht = plat::fehler(plat::FehlerArt::Belegt, "belegt");
  EXPECT_FALSE(schlecht.ok());
  EXPECT_EQ(schlecht.art(), plat::FehlerArt::Belegt);
}

}  // namespace
