// xrechnung --anzeigen, run as the viewer's desktop entry runs it: the
// readable PDF goes to the cache folder under a name that never overwrites,
// and is handed to the office's viewer launcher where one is set up, else to
// xdg-open (both recording programs here); without a display the PDF is
// written and a German message says it is not shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "testing/dateien/temp_ordner.h"
#include "testing/programme/programm_ausgabe.h"

namespace {

namespace fs = std::filesystem;
using bt::test::fuehre_aus;
using bt::test::sh;
using ::testing::AllOf;
using ::testing::HasSubstr;

std::string lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AnzeigenApp : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin_);
    fs::create_directories(laufwerk_);
    fs::create_directories(xml_.parent_path());
    aufzeichner(bin_ / "xdg-open", "xdg-open");
    fs::copy_file(fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten/ubl_rechnung.xml", xml_);
  }
  // A program that notes its name and arguments in the record and ends with 0.
  void aufzeichner(const fs::path& pfad, const std::string& name) const {
    fs::create_directories(pfad.parent_path());
    std::ofstream(pfad) << "#!/bin/sh\necho \"" << name << " $*\" >>" << sh(protokoll_.string())
                        << "\n";
    fs::permissions(pfad, fs::perms::owner_all);
  }
  struct Lauf {
    int status;
    std::string aus, fehler;
  };
  // `datei`: the file given; "" for none (the menu entry's call).
  Lauf anzeigen(const std::string& anzeige, std::optional<std::string> datei = {}) const {
    const fs::path err = o_ / "stderr.txt";
    const std::string d = datei ? *datei : xml_.string();
    const auto a = fuehre_aus(
        "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + anzeige + " PATH=" + sh(bin_.string()) +
        ":/usr/bin:/bin XDG_CACHE_HOME=" + sh(cache_.string()) +
        " BT_DRIVE_C=" + sh(laufwerk_.string()) + " " + sh(XRECHNUNG_EXE) + " --anzeigen" +
        (d.empty() ? "" : " " + sh(d)) + " 2>" + sh(err.string()));
    return {a.status, a.aus, lies(err)};
  }
  bt::test::TempOrdner ordner_;
  fs::path o_ = ordner_.pfad();
  fs::path bin_ = o_ / "bin", laufwerk_ = o_ / "c", cache_ = o_ / "cache";
  fs::path protokoll_ = o_ / "protokoll.txt";
  fs::path xml_ = o_ / "Eingang" / "ubl_rechnung.xml";
};

TEST_F(AnzeigenApp, EachShowingWritesANewPdfInTheCacheAndHandsItToTheViewer) {
  Lauf erst = anzeigen("DISPLAY=:97");
  ASSERT_EQ(erst.status, 0) << erst.fehler;
  Lauf zweit = anzeigen("DISPLAY=:97");
  ASSERT_EQ(zweit.status, 0) << zweit.fehler;

  const fs::path a = cache_ / "bestattung" / "ubl_rechnung.pdf";
  const fs::path b = cache_ / "bestattung" / "ubl_rechnung_2.pdf";
  EXPECT_EQ(erst.aus, a.string() + "\n");
  EXPECT_EQ(zweit.aus, b.string() + "\n");
  EXPECT_EQ(lies(a).substr(0, 5), "%PDF-");
  EXPECT_EQ(lies(b).substr(0, 5), "%PDF-");
  EXPECT_EQ(lies(protokoll_), "xdg-open " + a.string() + "\nxdg-open " + b.string() + "\n");
  // Nothing beside the invoice (a mail attachment's folder stays as it was).
  EXPECT_EQ(std::distance(fs::directory_iterator(xml_.parent_path()), fs::directory_iterator()), 1);
}

// Started from the menu (no file), the entry asks for the invoice in a file
// dialog (answered here by the scripted user) and shows it; Cancel shows
// nothing and is no error.
TEST_F(AnzeigenApp, FromTheMenuTheInvoiceIsChosenInAFileDialog) {
  const std::string offscreen = "DISPLAY=:97 QT_QPA_PLATFORM=offscreen ";
  Lauf l = anzeigen(offscreen + "BT_DATEIWAHL=" + sh(xml_.string()), "");
  ASSERT_EQ(l.status, 0) << l.fehler;
  const fs::path pdf = cache_ / "bestattung" / "ubl_rechnung.pdf";
  EXPECT_EQ(l.aus, pdf.string() + "\n");
  EXPECT_EQ(lies(protokoll_), "xdg-open " + pdf.string() + "\n");

  l = anzeigen(offscreen + "BT_DATEIWAHL=", "");
  EXPECT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(l.aus, "");
  EXPECT_EQ(lies(protokoll_), "xdg-open " + pdf.string() + "\n");  // nothing more shown

  l = anzeigen("-u DISPLAY", "");  // no display: no dialog either
  EXPECT_EQ(l.status, 1);
  EXPECT_THAT(l.fehler, HasSubstr("Bildschirm"));
}

TEST_F(AnzeigenApp, TheOfficesViewerLauncherTakesPrecedence) {
  aufzeichner(laufwerk_ / "Program Files (x86)/Adobe/Acrobat Reader DC/Reader/AcroRd32.exe",
              "buero");
  Lauf l = anzeigen("DISPLAY=:97");
  ASSERT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(lies(protokoll_),
            "buero " + (cache_ / "bestattung" / "ubl_rechnung.pdf").string() + "\n");
}

TEST_F(AnzeigenApp, WithoutADisplayNothingIsShownAndTheMessageSaysWhatToDo) {
  Lauf l = anzeigen("-u DISPLAY");
  EXPECT_EQ(l.status, 1);
  EXPECT_THAT(l.fehler, HasSubstr("Bildschirm"));
  EXPECT_THAT(l.fehler, HasSubstr("--lesbar"));
  EXPECT_FALSE(fs::exists(protokoll_));
}

// Opened from the desktop, nobody reads standard error: with a display the
// message also goes to the program's message window (the office's on drive
// C:), naming the readable PDF when it was written but not shown.
TEST_F(AnzeigenApp, AFailingViewerAndABadFileAreReportedInTheMessageWindowToo) {
  const fs::path fenster = laufwerk_ / "Program Files/Bestattung/bestattung-meldung";
  fs::create_directories(fenster.parent_path());
  fs::copy_file(BT_BINARY_DIR "/apps/meldung/bestattung-meldung", fenster);
  const fs::path meldungen = o_ / "meldungen.txt";
  const std::string anzeige =
      "DISPLAY=:97 QT_QPA_PLATFORM=offscreen BT_MELDUNG_PROTOKOLL=" + sh(meldungen.string());
  const auto fenster_text = [&] {
    std::string t;
    for (int i = 0; i < 200 && t.empty(); ++i) {
      ::usleep(25'000);
      t = lies(meldungen);
    }
    fs::remove(meldungen);
    return t;
  };

  std::ofstream(bin_ / "xdg-open", std::ios::trunc) << "#!/bin/sh\nexit 4\n";
  Lauf l = anzeigen(anzeige);
  EXPECT_EQ(l.status, 1);
  EXPECT_THAT(l.fehler, HasSubstr("nicht angezeigt werden"));
  const fs::path pdf = cache_ / "bestattung" / "ubl_rechnung.pdf";
  EXPECT_THAT(fenster_text(),
              AllOf(HasSubstr("E-Rechnung anzeigen\tDie lesbare Rechnung " + pdf.string()),
                    HasSubstr("nicht angezeigt werden")));

  std::ofstream(xml_, std::ios::trunc) << "<kein/>";
  l = anzeigen(anzeige);
  EXPECT_EQ(l.status, 2);
  EXPECT_EQ(l.aus, "");
  EXPECT_THAT(fenster_text(), HasSubstr("ubl_rechnung.xml"));
  // Only the PDF of the first run is in the cache.
  EXPECT_EQ(std::distance(fs::directory_iterator(cache_ / "bestattung"), fs::directory_iterator()),
            1);

  // Without a display standard error alone says it.
  l = anzeigen("-u DISPLAY");
  EXPECT_EQ(l.status, 1);
  EXPECT_FALSE(fs::exists(meldungen));
}

}  // namespace
