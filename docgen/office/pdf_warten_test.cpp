#include "docgen/office/pdf_warten.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "platform/files/dateizeit.h"
#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/wandler_uhr.h"

namespace {

using namespace std::chrono;
using namespace docgen::office;
using plat::process::Uhr;
using plat::process::VirtuelleUhr;

class PdfWartenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', ordner_.pfad());
  }
  void TearDown() override { plat::files::vergiss_laufwerke(); }
  void schreibe_pdf(Uhr::Zeitpunkt zeit) {
    bt::test::schreibe_bytes(ordner_ / "HTML_Brief.pdf", "%PDF-1.7");
    ASSERT_TRUE(plat::files::setze_aenderungszeit("C:\\HTML_Brief.pdf", zeit));
  }

  bt::test::TempOrdner ordner_;
  const Uhr::Zeitpunkt start_ = VirtuelleUhr::lokal(2026, 12, 11, 9, 30, 15) + milliseconds(400);
  bt::test::WandlerUhr uhr_{start_};
  plat::process::UhrWechsel wechsel_{uhr_};
};

TEST_F(PdfWartenTest, EndsAtTheFirstLookAfterTheConverterHasWritten) {
  uhr_.nach_schlaf = [&](Uhr::Zeitpunkt jetzt) {
    if (jetzt - start_ >= milliseconds(1230) && !plat::files::aenderungszeit("C:\\HTML_Brief.pdf"))
      schreibe_pdf(jetzt);
  };
  std::vector<double> fortschritt;
  EXPECT_TRUE(warte_auf_neue_datei("c:\\html_brief.pdf", start_, kPdfWartezeit,
                                   [&](double a) { fortschritt.push_back(a); }));
  EXPECT_EQ(uhr_.geschlafen_hundertstel(), 125) << "looks every 50 ms";
  ASSERT_FALSE(fortschritt.empty());
  EXPECT_DOUBLE_EQ(fortschritt.front(), 0.0);
  EXPECT_LT(fortschritt.back(), 0.1);
}

TEST_F(PdfWartenTest, AnOlderPdfIsNotTakenForTheNewOne) {
  struct Fall {
    const char* was;
    milliseconds pdf_gegen_start;  // modification time of the existing PDF
    bool neu;
  };
  const std::vector<Fall> faelle = {
      {"written in the same second before the start", milliseconds(-300), false},
      {"written a day before", -hours(24), false},
      {"written exactly at the start", milliseconds(0), true},
      {"written just after the start", milliseconds(1), true},
  };
  for (const auto& f : faelle) {
    schreibe_pdf(start_ + f.pdf_gegen_start);
    const long vorher = uhr_.geschlafen_hundertstel();
    EXPECT_EQ(warte_auf_neue_datei("C:\\HTML_Brief.pdf", start_, kPdfWartezeit), f.neu) << f.was;
    EXPECT_EQ(uhr_.geschlafen_hundertstel() - vorher, f.neu ? 0 : 2100) << f.was;
  }
}

TEST_F(PdfWartenTest, AMissingPdfTimesOutAfterTheBoundWithTheBarFull) {
  double letzter = -1;
  EXPECT_FALSE(warte_auf_neue_datei("C:\\HTML_Brief.pdf", start_, kPdfWartezeitKurz,
                                    [&](double a) { letzter = a; }));
  EXPECT_EQ(uhr_.geschlafen_hundertstel(), 1050);
  EXPECT_DOUBLE_EQ(letzter, 1.0);
}

// The real clock, counting the waits that the file system ended before their time.
class WeckZaehler : public plat::process::EchteUhr {
 public:
  int geweckt = 0;
  bool warte_auf(int fd, long hundertstel) override {
    const bool frueher = EchteUhr::warte_auf(fd, hundertstel);
    geweckt += frueher ? 1 : 0;
    return frueher;
  }
};

TEST_F(PdfWartenTest, TheFileSystemWakesTheWaitWhenTheConverterRenamesThePdfIntoPlace) {
  WeckZaehler echt;
  plat::process::UhrWechsel wechsel(echt);
  const Uhr::Zeitpunkt start = echt.jetzt();
  std::thread umwandler([&] {
    std::this_thread::sleep_for(milliseconds(120));
    bt::test::schreibe_bytes(ordner_ / ".~HTML_Brief.pdf.tmp", "%PDF-1.7");
    std::rename((ordner_ / ".~HTML_Brief.pdf.tmp").c_str(), (ordner_ / "HTML_Brief.pdf").c_str());
  });
  EXPECT_TRUE(warte_auf_neue_datei("C:\\HTML_Brief.pdf", start, kPdfWartezeit));
  umwandler.join();
  EXPECT_GE(echt.geweckt, 1);
}

}  // namespace
