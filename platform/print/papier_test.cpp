#include "platform/print/papier.h"

#include <gtest/gtest.h>

namespace plat::print {
namespace {

using Werte = std::array<long, 8>;

TEST(Papier, A4WhenNoPrinterIsKnown) {
  EXPECT_EQ(a4().werte, (Werte{2100, 2970, 0, 0, 2100, 2970, 4961, 7016}));

  // A printer that does not exist gives A4 upright and turned.
  const Papier hoch = papier("Gibt-es-nicht-4711", 1);
  EXPECT_EQ(hoch.drucker, "");
  EXPECT_EQ(hoch.werte, a4().werte);
  const Papier quer = papier("Gibt-es-nicht-4711", 2);
  EXPECT_EQ(quer.werte, (Werte{2970, 2100, 0, 0, 2970, 2100, 7016, 4961}));
}

TEST(Papier, TheDefaultPrinterOrA4) {
  const Papier p = papier("", 1);
  if (standarddrucker().empty()) {
    EXPECT_EQ(p.werte, a4().werte);
  } else {
    // A real printer: a sheet with its printable area inside.
    EXPECT_GT(p.werte[0], 0);
    EXPECT_GE(p.werte[4], p.werte[2]);
    EXPECT_LE(p.werte[4], p.werte[0]);
    EXPECT_LE(p.werte[5], p.werte[1]);
  }
}

}  // namespace
}  // namespace plat::print
