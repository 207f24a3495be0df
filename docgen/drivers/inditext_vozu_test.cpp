// The driver inside the office application whose program name holds "VOZU":
// this test program's name does, as the host's would. The office comes from
// the table of six offices, and a form whose first placeholder has fewer
// than three position numbers is filled only when it asks for the HTML mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "docgen/drivers/inditext.h"
#include "platform/files/pfad.h"
#include "platform/process/programmname.h"
#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::rt::Value;

class InditextVozu : public ::testing::Test {
 protected:
  InditextVozu() {
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    fs::create_directories(laufwerk_ / "Daten/F");
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    fall_.setze_variable("cBU5", Value("Bestattungshaus Sonnenschein"));
    fall_.setze_variable("cBU6", Value("0221 / 94 38 27-0"));
    fall_.setze_variable("cSystem", Value("SON01"));
    fall_.setze_variable("za05x", Value("K\x94ln"));
    fall_.setze_variable("za05", Value("K\x94ln Frechen"));
    rec_.installiere("C:\\Program Files\\LibreOffice\\program\\swriter.exe", "writer");
  }
  ~InditextVozu() override { plat::files::vergiss_laufwerke(); }

  std::string host(const std::string& relativ) const { return laufwerk_ / relativ; }
  void datei(const std::string& name, const std::string& inhalt) {
    bt::test::schreibe_bytes(host("Daten/F/" + name), inhalt);
  }
  // The document that entry `nummer` of the index writes, as text.
  std::string dokument(int nummer, const std::string& form) {
    fall_.benutzer().waehle(nummer);
    EXPECT_TRUE(Inditext_1(nullptr, Value("F\\")));
    const std::string html = bt::test::lies_bytes(
        host("Daten/Scans/Dokumente/004711/" + form + "/" + form + "_004711_11.12.2026.html"));
    const std::size_t body = html.find("<BODY");
    return body == std::string::npos ? html : html.substr(body);
  }

  test::TestFall fall_;
  bt::test::TempOrdner laufwerk_;
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
};

TEST_F(InditextVozu, DasProgrammHeisstVozu) {
  EXPECT_NE(plat::process::programmname().find("vozu"), std::string::npos);
}

TEST_F(InditextVozu, DasBueroKommtAusDerTabelleDerSechsBueros) {
  datei("inditextF.txt", "Brief.txt,,Arial,11pt,2cm,0\r\n");
  // Running text too needs three position numbers in its first placeholder here.
  datei("Brief.txt", "$(cBuero,0,0,0) $(cRufnummer) ");
  // No office applies: the host's office and phone.
  EXPECT_NE(dokument(1, "Brief").find("Sonnenschein 0221 / 94 38 27-0"), std::string::npos);

  fs::remove_all(host("Daten/Scans"));
  fall_.setze_variable("cSystem", Value("15"));
  EXPECT_NE(dokument(1, "Brief").find("Herne 02323 / 91 64 30"), std::string::npos);

  fs::remove_all(host("Daten/Scans"));
  fall_.setze_variable("cSystem", Value(""));
  fall_.setze_variable("za05", Value("Essen-R\x81ttenscheid"));
  EXPECT_NE(dokument(1, "Brief").find("Essen 0201 / 24 71 63"), std::string::npos);
}

TEST_F(InditextVozu, WenigerAlsDreiPositionenFuellenNurImHtmlModus) {
  datei("inditextF.txt",
        "Zwei.txt,,Arial,11pt,0cm,0.49cm\r\n"
        "Html.txt,,Arial,11pt,0cm,0.49cm\r\n"
        "Fliess.txt,,Arial,11pt,0cm,0\r\n");
  // Two numbers and not the empty text: the form goes out empty.
  datei("Zwei.txt", "$(TRIM(1->name),215,1070) ");
  EXPECT_EQ(dokument(1, "Zwei").find("Musterfrau"), std::string::npos);
  // «$('',x,y)» first: filled in the HTML mode, the values as text.
  datei("Html.txt", "$('',120,45) $(TRIM(1->name),820,215,1070) ");
  const std::string html = dokument(2, "Html");
  EXPECT_NE(html.find("Musterfrau"), std::string::npos);
  EXPECT_EQ(html.find("<INPUT"), std::string::npos);
  // Three numbers and line height 0: running text, as outside this program.
  datei("Fliess.txt", "$(1->name,820,215,1070) wohnt hier.");
  EXPECT_NE(dokument(3, "Fliess").find("Musterfrau wohnt hier."), std::string::npos);
}

}  // namespace
}  // namespace docgen
