// Showing an incoming invoice: the readable PDF in the cache folder, handed to
// the office's viewer launcher or the desktop's opener (recording launchers).
#include "einvoice/lesbar/anzeigen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "docgen/office/aufrufe.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/startaufzeichnung.h"

namespace einvoice::lesbar {
namespace {

namespace fs = std::filesystem;
using Aufruf = bt::test::Aufzeichnung::Aufruf;
using ::testing::HasSubstr;

class Anzeigen : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(c_);
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', c_);
    const char* vorher = std::getenv("XDG_CACHE_HOME");
    if (vorher) alter_cache_ = vorher;
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    rec_.installiere_im_pfad("xdg-open");
  }
  void TearDown() override {
    if (alter_cache_) {
      ::setenv("XDG_CACHE_HOME", alter_cache_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
    plat::files::vergiss_laufwerke();
  }
  static fs::path testdatei(const char* name) {
    return fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten" / name;
  }
  std::size_t im_cache() const {
    std::error_code ec;
    return fs::exists(cache_ / "bestattung", ec)
               ? static_cast<std::size_t>(std::distance(
                     fs::directory_iterator(cache_ / "bestattung"), fs::directory_iterator()))
               : 0u;
  }

  QtOhneBildschirm qt_;
  bt::test::TempOrdner ordner_;
  const fs::path c_ = fs::path(ordner_.pfad()) / "c";
  const fs::path cache_ = fs::path(ordner_.pfad()) / "cache";
  bt::test::Aufzeichnung rec_{ordner_ / "aufrufe"};
  std::optional<std::string> alter_cache_;
};

TEST_F(Anzeigen, WithoutTheOfficeViewerTheDesktopOpensEachInvoiceUnderANameOfItsOwn) {
  plat::Ergebnis<fs::path> a = zeige_rechnung(testdatei("ubl_rechnung.xml"));
  ASSERT_TRUE(a) << a.meldung();
  plat::Ergebnis<fs::path> b = zeige_rechnung(testdatei("ubl_rechnung.xml"));
  ASSERT_TRUE(b) << b.meldung();
  EXPECT_EQ(*a, cache_ / "bestattung/ubl_rechnung.pdf");
  EXPECT_EQ(*b, cache_ / "bestattung/ubl_rechnung_2.pdf");
  EXPECT_EQ(rec_.warte("xdg-open", 2), (std::vector<Aufruf>{{a->string()}, {b->string()}}));
  std::ifstream in(*a, std::ios::binary);
  std::string anfang(5, '\0');
  in.read(anfang.data(), 5);
  EXPECT_EQ(anfang, "%PDF-");
}

TEST_F(Anzeigen, TheOfficeViewerLauncherIsTakenWhereItIsSetUp) {
  rec_.installiere(docgen::office::kReaderDC, "readerdc");
  plat::Ergebnis<fs::path> a = zeige_rechnung(testdatei("cii_mehrere_saetze.xml"));
  ASSERT_TRUE(a) << a.meldung();
  EXPECT_EQ(rec_.warte("readerdc", 1), (std::vector<Aufruf>{{a->string()}}));
  EXPECT_TRUE(rec_.aufrufe("xdg-open").empty());
}

TEST_F(Anzeigen, FailuresAreNamedAndAnUnreadableInvoiceLeavesNothingBehind) {
  // Not an invoice: the reader's message, nothing in the cache, no viewer.
  const fs::path brief = ordner_ / "brief.xml";
  std::ofstream(brief) << "<brief/>";
  plat::Ergebnis<fs::path> a = zeige_rechnung(brief);
  ASSERT_FALSE(a);
  EXPECT_EQ(a.art(), plat::FehlerArt::Unlesbar);
  EXPECT_THAT(a.meldung(), HasSubstr("\"" + brief.string() + "\""));
  EXPECT_EQ(im_cache(), 0u);
  EXPECT_TRUE(rec_.aufrufe("xdg-open").empty());

  // A viewer that cannot open the file says so by its status.
  rec_.installiere(docgen::office::kReaderDC, "readerdc", "exit 3");
  a = zeige_rechnung(testdatei("ubl_rechnung.xml"));
  ASSERT_FALSE(a);
  EXPECT_EQ(a.art(), plat::FehlerArt::Programm);
  EXPECT_THAT(a.meldung(), HasSubstr("konnte nicht angezeigt werden"));
}

}  // namespace
}  // namespace einvoice::lesbar
