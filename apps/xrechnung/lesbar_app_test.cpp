// The program's readable-PDF and hybrid jobs and its command line, run as a
// user would run them: where the PDF goes, that nothing is written or
// overwritten on bad input, unknown options, and the window without a display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/dateien/temp_ordner.h"
#include "testing/programme/programm_ausgabe.h"
#include "testing/programme/startaufzeichnung.h"

namespace {

namespace fs = std::filesystem;
using bt::test::fuehre_aus;
using bt::test::sh;
using ::testing::HasSubstr;

struct Lauf {
  int status;
  std::string aus, fehler;
};

class LesbarApp : public ::testing::Test {
 protected:
  fs::path ordner() const { return fs::path(ordner_.pfad()); }
  static std::string lies(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path kopie(const std::string& name) const {
    const fs::path ziel = ordner() / name;
    fs::copy_file(fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten" / name, ziel);
    return ziel;
  }
  // `umgebung` goes before the program (env's arguments).
  Lauf starte(const std::string& args, const std::string& umgebung = "") const {
    const fs::path err = ordner() / "stderr.txt";
    bt::test::Ausgabe a = fuehre_aus("env " + umgebung + " " + sh(XRECHNUNG_EXE) + " " + args +
                                     " 2>" + sh(err.string()));
    Lauf l{a.status, a.aus, lies(err)};
    fs::remove(err);
    return l;
  }
  bt::test::TempOrdner ordner_;
};

TEST_F(LesbarApp, ReadablePdfGoesBesideTheInvoiceAndNeverOverTheInput) {
  const fs::path xml = kopie("ubl_rechnung.xml");
  Lauf l = starte("--lesbar " + sh(xml.string()));
  ASSERT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(l.aus, (ordner() / "ubl_rechnung.pdf").string() + "\n");
  EXPECT_EQ(l.fehler, "");
  EXPECT_EQ(lies(ordner() / "ubl_rechnung.pdf").substr(0, 5), "%PDF-");

  // A hybrid read as readable PDF: its own name would be the input itself.
  const fs::path xr = kopie("cii_mehrere_saetze.xml");
  l = starte("--hybrid " + sh(xr.string()) + " --aus " + sh((ordner() / "hybrid.pdf").string()));
  ASSERT_EQ(l.status, 0) << l.fehler;
  const std::string hybrid = lies(ordner() / "hybrid.pdf");
  l = starte("--lesbar " + sh((ordner() / "hybrid.pdf").string()));
  ASSERT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(l.aus, (ordner() / "hybrid_lesbar.pdf").string() + "\n");
  EXPECT_EQ(lies(ordner() / "hybrid.pdf"), hybrid);

  l = starte("--lesbar " + sh(xr.string()) + " --aus " + sh(xr.string()));
  EXPECT_EQ(l.status, 2);
  EXPECT_THAT(l.fehler, HasSubstr("wäre die Eingabedatei selbst"));
  EXPECT_EQ(lies(xr).substr(0, 5), "<?xml");
}

TEST_F(LesbarApp, WithoutAusNoPdfReplacesAnotherAndAReplacedAusIsNamed) {
  const fs::path xml = kopie("cii_mehrere_saetze.xml");
  const auto lauf = [&](const std::string& args) {
    Lauf l = starte(args);
    EXPECT_EQ(l.status, 0) << args << l.fehler;
    return l;
  };
  // The readable PDF and the hybrid of one invoice, each twice: four files.
  const std::vector<std::string> erwartet = {
      "cii_mehrere_saetze.pdf", "cii_mehrere_saetze_hybrid.pdf", "cii_mehrere_saetze_2.pdf",
      "cii_mehrere_saetze_hybrid_2.pdf"};
  std::vector<Lauf> laeufe = {
      lauf("--lesbar " + sh(xml.string())), lauf("--hybrid " + sh(xml.string())),
      lauf("--lesbar " + sh(xml.string())), lauf("--hybrid " + sh(xml.string()))};
  for (std::size_t i = 0; i < erwartet.size(); ++i) {
    EXPECT_EQ(laeufe[i].aus, (ordner() / erwartet[i]).string() + "\n");
    EXPECT_EQ(lies(ordner() / erwartet[i]).substr(0, 5), "%PDF-") << erwartet[i];
  }
  EXPECT_EQ(laeufe[0].fehler, "");
  EXPECT_THAT(laeufe[2].fehler, HasSubstr("cii_mehrere_saetze.pdf\xE2\x80\x9C gibt es schon"));

  // --aus names the file: it is replaced, and the run says so.
  const fs::path aus = ordner() / "aus.pdf";
  std::ofstream(aus) << "alt";
  Lauf l = lauf("--lesbar " + sh(xml.string()) + " --aus " + sh(aus.string()));
  EXPECT_THAT(l.fehler, HasSubstr("wird ersetzt"));
  EXPECT_EQ(lies(aus).substr(0, 5), "%PDF-");
}

TEST_F(LesbarApp, BadInputWritesNothingAndNamesTheFile) {
  struct Fall {
    const char* name;
    std::string inhalt, auftrag, meldung;
  };
  const std::vector<Fall> faelle = {
      {"kaputt.xml", "<Invoice>", "--lesbar", "ist kein wohlgeformtes XML"},
      {"brief.xml", "<brief/>", "--lesbar", "ist keine Rechnung in CII oder UBL 2.1"},
      {"leer.pdf", "%PDF-1.4\n", "--lesbar", "ist beschädigt oder verschlüsselt"},
      {"ubl.xml", lies(fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten/ubl_rechnung.xml"),
       "--hybrid", "trägt eine Rechnung in CII"},
  };
  for (const Fall& f : faelle) {
    const fs::path datei = ordner() / f.name;
    std::ofstream(datei, std::ios::binary) << f.inhalt;
    const fs::path aus = ordner() / "aus.pdf";
    Lauf l = starte(f.auftrag + " " + sh(datei.string()) + " --aus " + sh(aus.string()));
    EXPECT_EQ(l.status, 2) << f.name;
    EXPECT_THAT(l.fehler, HasSubstr(datei.string())) << f.name;
    EXPECT_THAT(l.fehler, HasSubstr(f.meldung)) << f.name;
    EXPECT_FALSE(fs::exists(aus)) << f.name;
    EXPECT_EQ(l.aus, "") << f.name;
  }
  Lauf l = starte("--lesbar " + sh((ordner() / "fehlt.xml").string()));
  EXPECT_EQ(l.status, 2);
  EXPECT_THAT(l.fehler, HasSubstr("kann nicht gelesen werden"));
}

TEST_F(LesbarApp, AnzeigenShowsTheReadablePdfFromTheCacheFolderAndNeedsADisplay) {
  bt::test::Aufzeichnung rec(ordner() / "aufrufe");
  rec.installiere_im_pfad("xdg-open");
  const fs::path xml = kopie("ubl_rechnung.xml");
  const std::string cache = "XDG_CACHE_HOME=" + sh((ordner() / "cache").string());
  Lauf l = starte("--anzeigen " + sh(xml.string()), cache + " DISPLAY=:97");
  ASSERT_EQ(l.status, 0) << l.fehler;
  const fs::path pdf = ordner() / "cache/bestattung/ubl_rechnung.pdf";
  EXPECT_EQ(l.aus, pdf.string() + "\n");
  EXPECT_EQ(rec.warte("xdg-open", 1), (std::vector<std::vector<std::string>>{{pdf.string()}}));

  l = starte("--anzeigen " + sh(xml.string()), "-u DISPLAY -u WAYLAND_DISPLAY " + cache);
  EXPECT_EQ(l.status, 1);
  EXPECT_THAT(l.fehler, HasSubstr("braucht es einen Bildschirm"));
  EXPECT_EQ(l.aus, "");

  l = starte("--anzeigen " + sh((ordner() / "fehlt.xml").string()), cache + " DISPLAY=:97");
  EXPECT_EQ(l.status, 2);
  EXPECT_THAT(l.fehler, HasSubstr("kann nicht gelesen werden"));
  EXPECT_EQ(rec.aufrufe("xdg-open").size(), 1u);
}

TEST_F(LesbarApp, AnhaengeSavesTheAttachmentsIntoTheFolderOnlyAndNeverOverAFile) {
  // The invoice calls its attachment by a name that leads out of any folder.
  std::string xml =
      lies(fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten/cii_mehrere_saetze.xml");
  xml.replace(xml.find("filename=\"lieferschein.pdf\""), 27, "filename=\"../../lieferschein.pdf\"");
  const fs::path rechnung = ordner() / "rechnung.xml";
  std::ofstream(rechnung, std::ios::binary) << xml;
  const fs::path ziel = ordner() / "anlagen";
  fs::create_directories(ziel);
  std::ofstream(ziel / "lieferschein.pdf") << "schon da";

  Lauf l = starte("--anhaenge " + sh(rechnung.string()) + " --aus " + sh(ziel.string()));
  ASSERT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(l.aus,
            (ziel / "lieferschein_2.pdf").string() +
                "\nextern (nicht abgerufen): https://blumen-groesse.example/fotos/kranz.jpg\n");
  EXPECT_EQ(lies(ziel / "lieferschein_2.pdf"), "%PDF-1.4\n% leer\n");
  EXPECT_EQ(lies(ziel / "lieferschein.pdf"), "schon da");
  EXPECT_FALSE(fs::exists(ordner() / "lieferschein.pdf"));

  l = starte("--anhaenge " + sh(rechnung.string()));
  EXPECT_EQ(l.status, 2);
  EXPECT_THAT(l.fehler, HasSubstr("--anhaenge braucht --aus ORDNER"));
  l = starte("--anhaenge " + sh(rechnung.string()) + " --aus " + sh((ordner() / "fehlt").string()));
  EXPECT_EQ(l.status, 2);
  EXPECT_THAT(l.fehler, HasSubstr("ist nicht vorhanden"));
}

TEST_F(LesbarApp, UnknownOptionsPrintTheUsageAndNoDisplayIsAClearError) {
  for (const char* args :
       {"--foo", "datei.xml", "--lesbar", "--aus x.pdf", "--write a --lesbar b"}) {
    Lauf l = starte(args);
    EXPECT_EQ(l.status, 2) << args;
    EXPECT_THAT(l.fehler, HasSubstr("Aufruf: xrechnung")) << args;
  }
  for (const char* umgebung : {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                               "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97",
                               "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"}) {
    Lauf l = starte("", umgebung);
    EXPECT_EQ(l.status, 1) << umgebung;
    EXPECT_THAT(l.fehler, HasSubstr("Das Eingabefenster braucht einen Bildschirm")) << umgebung;
  }
}

}  // namespace
