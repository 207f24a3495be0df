// The demo's positioned form, laid out by VariPosition_1 and written by HTML_Form_1 with
// three pages, converted warm through the swriter.exe launcher and cold by LibreOffice's
// own command line: the same pages, fields and words in the same places. (Driving
// LibreOffice with separate load and store calls lays pages 2 and 3 of this form onto
// one page.) Needs LibreOffice and python3-uno; ends the warm instance by its id.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/funktionen/vorlagenfunktionen.h"
#include "docgen/host/host_daten.h"
#include "docgen/layout/variposition.h"
#include "platform/files/pfad.h"
#include "platform/text/codepage.h"
#include "platform/ui/benutzer.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/pdf/pdf_pruefung.h"
#include "testing/programme/wandler_dienst.h"

namespace {

namespace fs = std::filesystem;
using plat::rt::Value;

// The same export filter is given to the warm and the cold conversion, so both PDFs carry their
// form fields as widgets and can be compared field by field.
const char* const kFelderOption =
    "pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}";

// Quotes s for the shell: each embedded quote closes the quoting, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string wort(const std::string& s) {  // one shell word
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// std::system returns a wait status; only a normal exit yields its exit code, and a signal or a
// failed start gives -1, which every caller treats as failure like any nonzero code.
int sh(const std::string& befehl) {
  const int status = std::system(befehl.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FormularWarm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips when soffice is not on the PATH or python3 cannot import uno.
    if (sh("command -v soffice >/dev/null && /usr/bin/python3 -c 'import uno' 2>/dev/null") != 0)
      GTEST_SKIP() << "LibreOffice or python3-uno is missing";
    fs::copy(BT_BINARY_DIR "/demo/data", daten_.pfad(), fs::copy_options::recursive);
    // Clears drive mappings left by an earlier test before C: and D: are set; TearDown clears them
    // again.
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    plat::files::setze_laufwerk('D', daten_.pfad());
    docgen::registriere_vorlagenfunktionen();
    // The launchers stand in a drive folder of their own: HTML_Form_1 finds no Writer and
    // leaves the conversion to the test.
    ASSERT_EQ(sh("bash " BT_SOURCE_DIR "/scripts/install-launchers.sh " + wort(starter_ / "c") +
                 " " + wort(starter_ / "keine-daten") + " >/dev/null"),
              0);
  }
  void TearDown() override {
    plat::files::vergiss_laufwerke();
    // Ends the converter service in starter_/wandler, the folder that the test's swriter.exe call
    // names in BT_WANDLER_ORDNER.
    bt::test::beende_wandler_dienst(starter_ / "wandler");
  }

  // The demo's two-page grave application with a third page, as the driver makes it.
  std::string formular_html() {
    // The demo definition is read as bytes and converted from code page 1252 to 850 before the
    // third page is appended in the same encoding.
    std::string definition =
        plat::text::cp1252_to_cp850(bt::test::lies_bytes(daten_ / "F/Grabantrag.txt"));
    // Appends a third page: its page image, then the texts and fields placed on it, ending with
    // "Seite 3", which the test looks for on page 3.
    definition +=
        "$('Grabantrag2.png') "
        "$('Fortsetzung',215,390) "
        "$(TRIM(1->ansp_name),820,215,630) $(TRIM(1->ansp_vname),820,1065,630) "
        "$(250,1620,240,2630) "
        "$('Seite 3',1420,2760) ";
    docgen::HostAufruf aufruf;
    aufruf.datenordner = daten_.pfad();
    aufruf.fall = 1001;
    aufruf.setzen = {{"cAusfuell", "PDF"}, {"cHeute", "11.12.2026"}};
    // The host data and the scripted user live only in this function, for the two calls that
    // follow.
    docgen::HostDaten host(aufruf);
    plat::ui::SkriptBenutzer benutzer;
    plat::ui::BenutzerWechsel wechsel(benutzer);
    std::string container;
    docgen::VariPosition_1(definition, container, "Arial", "11pt", "0cm", "0.49cm",
                           "F\\Grabantrag.txt");
    docgen::HTML_Form_1(Value(container), Value("F\\Grabantrag1.png"), Value("Arial"),
                        Value("11pt"), Value("0cm"), Value("0.49cm"), Value(""), Value(),
                        Value("F\\Grabantrag.txt"), Value("friedhof@stadt.example"),
                        Value("Antrag"));
    // Returns the first HTML file written into the case's Grabantrag folder, or an empty string,
    // which the test rejects.
    for (const auto& e : fs::directory_iterator(daten_ / "Scans/Dokumente/001001/Grabantrag"))
      if (e.path().extension() == ".html") return e.path().string();
    return "";
  }

  // starter_ holds the launchers under c, the service folder, the warm output, the captured
  // standard error and the cold profile.
  bt::test::TempOrdner daten_, laufwerk_, starter_;
};

TEST_F(FormularWarm, GivesTheSamePdfAsLibreOfficesCommandLine) {
  const std::string html = formular_html();
  ASSERT_FALSE(html.empty());
  const std::string warm_ordner = starter_ / "warm";
  const std::string swriter = starter_ / "c/Program Files/LibreOffice/program/swriter.exe";
  ASSERT_EQ(sh("BT_WANDLER_ORDNER=" + wort(starter_ / "wandler") + " BT_WANDLER_ZEITEN=1 " +
               wort(swriter) + " --headless --convert-to " + wort(kFelderOption) + " --outdir " +
               wort(warm_ordner) + " " + wort(html) + " 2>" + wort(starter_ / "route")),
            0);
  // Standard error must name the warm route; without it both PDFs could come from cold conversions
  // and the comparison would prove nothing.
  EXPECT_NE(bt::test::lies_bytes(starter_ / "route").find("wandler: warm,"), std::string::npos)
      << bt::test::lies_bytes(starter_ / "route");
  const std::string kalt_pdf = bt::test::wandle_um(html, kFelderOption, starter_ / "profil");

  // --outdir names the PDF after the HTML's stem, so X.html becomes warm/X.pdf.
  const bt::test::PdfInhalt warm =
      bt::test::lies_pdf(warm_ordner + "/" + fs::path(html).stem().string() + ".pdf");
  const bt::test::PdfInhalt kalt = bt::test::lies_pdf(kalt_pdf);
  ASSERT_EQ(warm.fehler, "");
  ASSERT_EQ(kalt.fehler, "");
  // The cold PDF must have exactly three pages, and the warm one the same count, before sizes are
  // compared page by page.
  ASSERT_EQ(kalt.seiten.size(), 3u);
  ASSERT_EQ(warm.seiten.size(), kalt.seiten.size());
  for (std::size_t s = 0; s < kalt.seiten.size(); ++s) {
    EXPECT_NEAR(warm.seiten[s].breite, kalt.seiten[s].breite, 0.1);
    EXPECT_NEAR(warm.seiten[s].hoehe, kalt.seiten[s].hoehe, 0.1);
  }
  // Two rectangles match when they are on the same page and each of their four edges differs by
  // less than 0.1.
  auto gleich = [](const bt::test::PdfRechteck& a, const bt::test::PdfRechteck& b) {
    return a.seite == b.seite && std::abs(a.links - b.links) < 0.1 &&
           std::abs(a.oben - b.oben) < 0.1 && std::abs(a.rechts - b.rechts) < 0.1 &&
           std::abs(a.unten - b.unten) < 0.1;
  };
  // Fields and words are compared by index, so both PDFs must list them in the same order.
  ASSERT_EQ(warm.felder.size(), kalt.felder.size());
  for (std::size_t i = 0; i < kalt.felder.size(); ++i) {
    EXPECT_EQ(warm.felder[i].typ, kalt.felder[i].typ) << i;
    EXPECT_EQ(warm.felder[i].name, kalt.felder[i].name) << i;
    EXPECT_TRUE(gleich(warm.felder[i], kalt.felder[i])) << kalt.felder[i].name;
  }
  ASSERT_EQ(warm.woerter.size(), kalt.woerter.size());
  for (std::size_t i = 0; i < kalt.woerter.size(); ++i) {
    EXPECT_EQ(warm.woerter[i].text, kalt.woerter[i].text);
    EXPECT_TRUE(gleich(warm.woerter[i], kalt.woerter[i])) << kalt.woerter[i].text;
  }
  // Checks that the third page keeps its own text rather than being merged with page 2.
  EXPECT_NE(bt::test::seitentext(warm, 3).find("Seite 3"), std::string::npos);
}

}  // namespace
