#include "platform/process/uhr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "platform/files/dateiwaechter.h"
#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace {

using plat::files::DateiWaechter;

TEST(UhrTest, WaitingForAFileWakesWhenItIsRenamedIntoItsFolder) {
  bt::test::TempOrdner tmp;
  plat::files::vergiss_laufwerke();
  plat::files::setze_laufwerk('C', tmp.pfad());
  DateiWaechter waechter("C:\\brief.pdf");
  ASSERT_GE(waechter.fd(), 0);
  plat::process::EchteUhr echt;
  EXPECT_FALSE(echt.warte_auf(waechter.fd(), 1));  // nothing happened

  // As the converter delivers: written beside, then renamed onto the name.
  std::thread umwandler([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bt::test::schreibe_bytes(tmp / ".~brief.pdf.tmp", "%PDF");
    std::rename((tmp / ".~brief.pdf.tmp").c_str(), (tmp / "brief.pdf").c_str());
  });
  EXPECT_TRUE(echt.warte_auf(waechter.fd(), 3000));  // woken long before 30 s
  umwandler.join();
  waechter.leeren();
  EXPECT_FALSE(echt.warte_auf(waechter.fd(), 1));

  // The virtual clock sleeps its time and is not woken; a folder that does not
  // exist is not watched, and the wait is a plain sleep.
  bt::test::schreibe_bytes(tmp / "noch.pdf", "%PDF");
  plat::process::VirtuelleUhr virtuell(plat::process::VirtuelleUhr::lokal(2026, 12, 11));
  EXPECT_FALSE(virtuell.warte_auf(waechter.fd(), 5));
  EXPECT_EQ(virtuell.geschlafen_hundertstel(), 5);
  DateiWaechter ohne("C:\\fehlt\\brief.pdf");
  EXPECT_EQ(ohne.fd(), -1);
  EXPECT_FALSE(echt.warte_auf(ohne.fd(), 1));
  plat::files::vergiss_laufwerke();
}

}  // namespace
