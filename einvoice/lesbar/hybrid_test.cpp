// The hybrid e-invoice, read back with the tools at hand: qpdf --check,
// pdfinfo, pdffonts, pdfdetach (the embedded XML byte for byte), pypdf
// (testing/pdf/hybrid_pruefung.py: /AF, /AFRelationship, MIME type, output intent,
// XMP), the reader of this program, and the XRechnung validation kit on the
// XML taken out of the PDF (skipped with a message where the kit is absent).
#include "einvoice/lesbar/hybrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include "einvoice/cii_dokument.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "einvoice/rechnungssatz.h"
#include "einvoice/stammdaten.h"
#include "einvoice/stapel.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/programm_ausgabe.h"

namespace einvoice::lesbar {
namespace {

namespace fs = std::filesystem;
using bt::test::fuehre_aus;
using bt::test::sh;

std::string lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo invoice of the README as the program writes it.
std::string eigene_rechnung() {
  Rechnungssatz satz;
  setze_demo_stammdaten(satz);
  StapelEingaben e =
      lies_stapel_eingaben(lies(fs::path(BT_SOURCE_DIR) / "apps/xrechnung/demo-rechnung.txt"));
  EXPECT_EQ(e.fehler, "");
  for (int k = 1; k <= kEingabeAnzahl; ++k) {
    std::string w = e.felder[static_cast<std::size_t>(k - 1)];
    while (!w.empty() && w.back() == ' ') w.pop_back();
    satz[eingabe_feld(k)] = w;
  }
  return cii_dokument(satz, berechne_abgeleitete(satz));
}

fs::path kit() {
  const char* ort = std::getenv("XRECHNUNG_KIT");
  return ort && *ort ? fs::path(ort) : fs::path(BT_SOURCE_DIR) / "../shared/xrechnung";
}

class HybridPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qt_ = std::make_unique<QtOhneBildschirm>(); }
  static void TearDownTestSuite() { qt_.reset(); }
  static std::unique_ptr<QtOhneBildschirm> qt_;
  bt::test::TempOrdner ordner_;
};
std::unique_ptr<QtOhneBildschirm> HybridPdf::qt_;

TEST_F(HybridPdf, CarriesTheXmlUnchangedAsPdfA3WithTheFacturXMetadata) {
  struct Fall {
    const char* name;
    std::string xml;
    std::vector<std::string> dateien;  // the embedded files, as pdfdetach lists them
  };
  const std::vector<Fall> faelle = {
      {"demo invoice written by this program", eigene_rechnung(), {"1: xrechnung.xml"}},
      // Its delivery note goes in beside the invoice, as a supplement.
      {"XRechnung with several rates and allowances",
       lies(fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten/cii_mehrere_saetze.xml"),
       {"1: lieferschein.pdf", "2: xrechnung.xml"}},
  };
  const std::string srgb = fuehre_aus(std::string("sha256sum ") + kSrgbProfil).aus.substr(0, 64);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    lesen::Gelesen g = lesen::lies_rechnung(f.xml, "r.xml");
    ASSERT_TRUE(g.rechnung) << g.fehler;
    Hybrid h = hybrid_pdf(*g.rechnung, f.xml, 1773565200);
    ASSERT_EQ(h.fehler, "");
    const fs::path pdf = fs::path(ordner_.pfad()) / "hybrid.pdf";
    std::ofstream(pdf, std::ios::binary) << h.pdf;

    EXPECT_EQ(fuehre_aus("qpdf --check " + sh(pdf.string()) + " >/dev/null 2>&1").status, 0);
    const std::string info = fuehre_aus("pdfinfo " + sh(pdf.string()) + " 2>&1").aus;
    EXPECT_TRUE(std::regex_search(info, std::regex("PDF version:\\s+1\\.7"))) << info;
    const std::string fonts = fuehre_aus("pdffonts " + sh(pdf.string()) + " 2>&1").aus;
    EXPECT_EQ(fonts.find(" no  "), fonts.find(" no  yes"));  // "no" only in the subset column
    EXPECT_EQ(fonts.find(" no  no"), std::string::npos) << fonts;

    const std::string liste = fuehre_aus("pdfdetach -list " + sh(pdf.string())).aus;
    EXPECT_NE(liste.find(std::to_string(f.dateien.size()) + " embedded files"), std::string::npos)
        << liste;
    for (const std::string& d : f.dateien) EXPECT_NE(liste.find(d), std::string::npos) << liste;
    const fs::path heraus = fs::path(ordner_.pfad()) / "heraus.xml";
    ASSERT_EQ(fuehre_aus("pdfdetach -savefile xrechnung.xml -o " + sh(heraus.string()) + " " +
                         sh(pdf.string()))
                  .status,
              0);
    EXPECT_EQ(lies(heraus), f.xml);

    const std::string py =
        fuehre_aus("/usr/bin/python3 " +
                   sh(std::string(BT_SOURCE_DIR) + "/testing/pdf/hybrid_pruefung.py") + " " +
                   sh(pdf.string()) + " 2>&1")
            .aus;
    for (const std::string& soll :
         {std::string("version 1.7\n"), std::string("af xrechnung.xml /Alternative text/xml\n"),
          "ausgabeabsicht /GTS_PDFA1 " + srgb + "\n", std::string("xmpfilter keiner\n"),
          std::string("<pdfaid:part>3</pdfaid:part>"),
          std::string("<pdfaid:conformance>B</pdfaid:conformance>"),
          std::string("<fx:DocumentType>INVOICE</fx:DocumentType>"),
          std::string("<fx:DocumentFileName>xrechnung.xml</fx:DocumentFileName>"),
          std::string("<fx:Version>3.0</fx:Version>"),
          std::string("<fx:ConformanceLevel>XRECHNUNG</fx:ConformanceLevel>"),
          std::string(
              "<pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#"),
          std::string("<pdfaProperty:name>ConformanceLevel</pdfaProperty:name>")}) {
      EXPECT_NE(py.find(soll), std::string::npos) << soll << "\n" << py;
    }

    // --lesbar on the hybrid finds and reads its XML.
    lesen::Gelesen wieder = lesen::lies_rechnung_datei(pdf);
    ASSERT_TRUE(wieder.rechnung) << wieder.fehler;
    EXPECT_EQ(wieder.anhang, "xrechnung.xml");
    EXPECT_EQ(wieder.xml, f.xml);

    if (!fs::exists(kit() / "validate.sh") || std::system("command -v java >/dev/null 2>&1") != 0) {
      std::cout << "XRechnung validation skipped: kit or java missing at " << kit() << "\n";
      continue;
    }
    const auto v =
        fuehre_aus(sh((kit() / "validate.sh").string()) + " " + sh(heraus.string()) + " 2>&1");
    EXPECT_EQ(v.status, 0) << v.aus;
  }
}

TEST_F(HybridPdf, RefusesWhatAHybridCannotCarry) {
  const fs::path daten = fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten";
  struct Fall {
    const char* datei;
    const char* meldung;
  };
  for (const Fall& f :
       {Fall{"ubl_rechnung.xml", "trägt eine Rechnung in CII; diese ist in UBL 2.1"},
        Fall{"cii_gutschrift_minimal.xml", ""}}) {
    lesen::Gelesen g = lesen::lies_rechnung_datei(daten / f.datei);
    ASSERT_TRUE(g.rechnung);
    Hybrid h = hybrid_pdf(*g.rechnung, g.xml);
    if (*f.meldung) {
      EXPECT_NE(h.fehler.find(f.meldung), std::string::npos) << h.fehler;
      EXPECT_EQ(h.pdf, "");
    } else {
      EXPECT_EQ(h.fehler, "");  // EN 16931 goes in as Factur-X profile EN 16931
    }
  }
  lesen::Gelesen g = lesen::lies_rechnung_datei(daten / "cii_mehrere_saetze.xml");
  g.rechnung->spezifikation = "urn:example:eigenes-profil";
  Hybrid h = hybrid_pdf(*g.rechnung, g.xml);
  EXPECT_NE(h.fehler.find("kein Profil, das ein Hybrid tragen kann"), std::string::npos)
      << h.fehler;
  EXPECT_EQ(h.pdf, "");

  EXPECT_EQ(hybrid_profil("urn:cen.eu:en16931:2017")->stufe, "EN 16931");
  EXPECT_EQ(hybrid_profil("urn:cen.eu:en16931:2017")->dateiname, "factur-x.xml");
  EXPECT_EQ(hybrid_profil("urn:factur-x.eu:1p0:basicwl")->stufe, "BASIC WL");
  EXPECT_EQ(hybrid_profil("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0")
                ->version,
            "3.0");
}

}  // namespace
}  // namespace einvoice::lesbar
