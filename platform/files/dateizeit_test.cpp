/*
 * Checks that modification times round-trip through setting and reading with sub-second precision,
 * and that both calls fail on a missing file.
 */
#include "platform/files/dateizeit.h"

#include <gtest/gtest.h>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace {

using namespace plat::files;
using namespace std::chrono;

TEST(DateizeitTest, ModificationTimeKeepsSubsecondPrecision) {
  bt::test::TempOrdner ordner;
  vergiss_laufwerke();
  setze_laufwerk('C', ordner.pfad());
  EXPECT_FALSE(aenderungszeit("C:\\x.pdf").has_value());
  EXPECT_FALSE(setze_aenderungszeit("C:\\x.pdf", system_clock::now()));

  bt::test::schreibe_bytes(ordner / "x.pdf", "%PDF");
  // Two times within one second must stay apart.
  const Zeitpunkt t = system_clock::from_time_t(1796000000) + milliseconds(250) + nanoseconds(7);
  // A lower-case drive letter and an upper-case name still find x.pdf through case matching.
  ASSERT_TRUE(setze_aenderungszeit("c:\\X.PDF", t));
  EXPECT_EQ(aenderungszeit("C:\\x.pdf"), t);
  ASSERT_TRUE(setze_aenderungszeit("C:\\x.pdf", t + milliseconds(500)));
  // The difference must come out as exactly 500 ms, with nothing rounded away.
  EXPECT_EQ(*aenderungszeit("C:\\x.pdf") - t, milliseconds(500));
  vergiss_laufwerke();
}

}  // namespace
