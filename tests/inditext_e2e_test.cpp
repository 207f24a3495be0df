// The document driver on the demo data as the office uses it: the runner's
// inditext command, the launchers at the office programs' paths and the real
// LibreOffice. Every entry of the demo index gives its document, read back as
// the office reads it; the PDF background becomes a page image once; Shift,
// Alt and Esc; the older driver keeps a JPG background; the positioned demo
// form keeps its two pages and every field where its definition puts it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/pdf/formular_soll.h"
#include "testing/pdf/pdf_pruefung.h"
#include "testing/programme/docgen_aufruf.h"
#include "testing/programme/startaufzeichnung.h"
#include "testing/programme/wandler_dienst.h"

namespace {

namespace fs = std::filesystem;
using docgen::test::Ergebnis;
using docgen::test::lies_datei;

// The drive with the launchers and the warm converter, shared by the tests.
class Buero {
 public:
  Buero() {
    ::setenv("BT_WANDLER_ORDNER", (basis_ / "wandler").c_str(), 1);
    ::setenv("BT_WANDLER_LEERLAUF", "300", 1);
    // No viewer, mail composer or editing window: the runs have no display.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const std::string befehl =
        "BT_PDF_BETRACHTER=/bin/true BT_MAILPROGRAMM=/bin/true bash " BT_SOURCE_DIR
        "/scripts/install-launchers.sh '" +
        basis_ / "c" + "' '" + basis_ / "keine-daten" + "' >/dev/null";
    // The office's working folder for letters and exports.
    fs::create_directories(basis_ / "c/DERA");
    bereit_ = std::system("command -v soffice >/dev/null") == 0 && std::system(befehl.c_str()) == 0;
  }
  ~Buero() { bt::test::beende_wandler_dienst(basis_ / "wandler"); }
  bool bereit() const { return bereit_; }
  std::string laufwerk() const { return basis_ / "c"; }

 private:
  bt::test::TempOrdner basis_;
  bool bereit_ = false;
};

Buero* buero = nullptr;

class InditextE2e : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buero = new Buero; }
  static void TearDownTestSuite() {
    delete buero;
    buero = nullptr;
  }
  void SetUp() override {
    if (!buero->bereit()) GTEST_SKIP() << "LibreOffice or the launchers are missing";
    fs::copy(BT_BINARY_DIR "/demo/data", daten_.pfad(), fs::copy_options::recursive);
    // Page images that runs by hand made in the built folder are not the demo's.
    for (const char* bild : {"F/Urnenanforderung.png", "F/Ueberfuehrung.png"})
      fs::remove(daten_ / bild);
    fs::remove_all(daten_ / "Scans");
  }

  // The runner on this test's copy of the demo data, for case 1001.
  Ergebnis inditext(std::vector<std::string> optionen, const std::string& variante = "",
                    const std::string& fall = "1001") {
    std::vector<std::string> a = {"--drive", "C=" + buero->laufwerk(), "--case", fall};
    a.insert(a.end(), optionen.begin(), optionen.end());
    a.insert(a.end(), {"inditext", "F\\"});
    if (!variante.empty()) a.insert(a.end(), {"--variante", variante});
    return docgen::test::docgen(a, daten_ / "stderr.txt", daten_.pfad());
  }
  // The printed path that ends in `ende`, or "".
  static std::string gedruckt(const Ergebnis& e, const std::string& ende) {
    std::size_t a = 0;
    while (a < e.aus.size()) {
      std::size_t z = e.aus.find('\n', a);
      if (z == std::string::npos) z = e.aus.size();
      const std::string zeile = e.aus.substr(a, z - a);
      if (zeile.size() >= ende.size() &&
          zeile.compare(zeile.size() - ende.size(), ende.size(), ende) == 0)
        return zeile;
      a = z + 1;
    }
    return "";
  }
  static std::string alle_werte(const bt::test::PdfInhalt& pdf) {
    std::string r;
    for (const auto& f : pdf.felder) r += f.wert + "|";
    return r;
  }

  bt::test::TempOrdner daten_;
};

TEST_F(InditextE2e, JedeZeileDesDemoIndexErgibtIhrDokument) {
  struct Eintrag {
    int nummer;
    const char* form;
    const char* endung;
    std::vector<const char*> gelesen;  // text of the page or values of its fields
    const char* seitenbild;            // made once in the form folder, or ""
  };
  const std::vector<Eintrag> eintraege = {
      {1,
       "Brief",
       ".pdf",
       {"Sehr geehrter Herr Schäfer,",
        "Die Beisetzung ist am Montag, 14. Dezember 2026 um 15.30 Uhr",
        "Die Trauerfeier ist am Montag, dem 14.12.2026, um 14.30 Uhr in der Kirche St. Marien"},
       ""},
      {2,
       "Grabantrag",
       ".pdf",
       {"Schäfer|", "Hans-Jürgen|", "03.05.1941|", "Südfriedhof Köln|", "X|"},
       ""},
      {3,
       "Vollmacht",
       ".pdf",
       {"VOLLMACHT", "Hans-Jürgen Schäfer", "geboren am 03.05.1941, gestorben am 08.12.2026"},
       ""},
      {4,
       "Trauerdruck",
       ".pdf",
       {"Druckerei Lindenblatt", "Herr Hans-Jürgen Schäfer", "03.05.1941", "Südfriedhof Köln",
        "thomas.schaefer@mail.example|"},
       ""},
      {5,
       "Urne",
       ".pdf",
       {"Südfriedhof Köln|",
        "Friedhofsverwaltung Melaten der Stadt Köln, Aachener Straße 204, 50931 Köln|"},
       "Urnenanforderung.png"},
      {6, "Ueberfuehrung", ".pdf", {"Schäfer, Hans-Jürgen|", "Köln-Sülz|"}, "Ueberfuehrung.png"},
  };
  for (const Eintrag& e : eintraege) {
    SCOPED_TRACE(e.form);
    // Ctrl: every document as a PDF at once; no mail.
    const Ergebnis r =
        inditext({"--choose", std::to_string(e.nummer), "--keys", "ctrl", "--answer", "no"});
    EXPECT_EQ(r.rc, 0) << r.fehler;
    const std::string stamm =
        std::string("/Scans/Dokumente/001001/") + e.form + "/" + e.form + "_001001_";
    const std::string pdf_pfad = gedruckt(r, e.endung);
    ASSERT_NE(pdf_pfad.find(stamm), std::string::npos) << r.aus;
    ASSERT_TRUE(fs::exists(pdf_pfad));
    if (*e.seitenbild) {
      EXPECT_NE(gedruckt(r, std::string("/F/") + e.seitenbild), "") << r.aus;
    }
    const bt::test::PdfInhalt pdf = bt::test::lies_pdf(pdf_pfad);
    ASSERT_EQ(pdf.fehler, "");
    const std::string gelesen = bt::test::seitentext(pdf, 1) + " " + alle_werte(pdf);
    for (const char* t : e.gelesen)
      EXPECT_NE(gelesen.find(t), std::string::npos) << t << "\n" << gelesen;
  }
  // The ODT template's copy beside its PDF, filled with the case.
  EXPECT_TRUE(fs::exists(daten_ / "Scans/Dokumente/001001/Trauerdruck"));
  bool odt = false;
  for (const auto& d : fs::directory_iterator(daten_ / "Scans/Dokumente/001001/Trauerdruck"))
    odt = odt || d.path().extension() == ".odt";
  EXPECT_TRUE(odt);
}

// Every demo document for every demo case is one a clerk could send: its text
// read back holds the deceased's name and no trace of an empty value (". .",
// a time of "0.00 Uhr", punctuation doubled around a missing word), of a
// faulty placeholder ("X X X X X") or of markup.
TEST_F(InditextE2e, JederDemoFallGibtVersandfertigeDokumente) {
  const std::vector<std::pair<std::string, std::string>> faelle = {{"1001",
                                                                    "Sch\xC3\xA4"
                                                                    "fer"},
                                                                   {"1002",
                                                                    "Gr\xC3\xB6\xC3\x9F"
                                                                    "mann"},
                                                                   {"1003", "Wei\xC3\x9F"},
                                                                   {"1004", "M\xC3\xBC\xC3\x9Fig"},
                                                                   {"1005",
                                                                    "B\xC3\xA4"
                                                                    "cker"}};
  const std::vector<std::pair<const char*, std::regex>> fehler = {
      {"Punkte ohne Wert", std::regex(R"(\.\s+\.)")},
      {"Uhrzeit 0.00", std::regex(R"((^|[^0-9])0[.:,]00\s+Uhr)")},
      {"doppelte Satzzeichen", std::regex(R"([.,;:]\s*[,;:.])")},
      {"gesperrte Buchstaben", std::regex(R"((^|\s)(\S ){4}\S(\s|$))")},
      {"Platzhalter oder Markup", std::regex(R"(\$\(|<[a-zA-Z/]|&lt;|&gt;|&amp;)")}};
  int dokumente = 0;
  for (const auto& [fall, name] : faelle) {
    for (int eintrag = 1; eintrag <= 6; ++eintrag) {
      SCOPED_TRACE("Fall " + fall + ", Eintrag " + std::to_string(eintrag));
      const Ergebnis r = inditext(
          {"--choose", std::to_string(eintrag), "--keys", "ctrl", "--answer", "no"}, "", fall);
      ASSERT_EQ(r.rc, 0) << r.fehler;
      const std::string pdf = gedruckt(r, ".pdf");
      ASSERT_NE(pdf, "") << r.aus;
      ++dokumente;
      // The text as pdftotext reads it, field values included.
      std::string text;
      {
        const std::string befehl = "pdftotext -enc UTF-8 '" + pdf + "' -";
        std::FILE* aus = ::popen(befehl.c_str(), "r");
        ASSERT_NE(aus, nullptr);
        char puffer[4096];
        for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, aus)) > 0;)
          text.append(puffer, n);
        ASSERT_EQ(::pclose(aus), 0) << pdf;
      }
      EXPECT_NE(text.find(name), std::string::npos) << text;
      for (const auto& [was, muster] : fehler) {
        std::smatch m;
        if (std::regex_search(text, m, muster))
          ADD_FAILURE() << was << ": \"" << m.str() << "\" in " << pdf << "\n" << text;
      }
    }
  }
  EXPECT_EQ(dokumente, 30);
}

TEST_F(InditextE2e, DerPdfHintergrundWirdEinmalUmgewandeltUndDannWiederverwendet) {
  Ergebnis r = inditext({"--choose", "5", "--answer", "no"});
  EXPECT_EQ(r.rc, 0) << r.fehler;
  EXPECT_NE(r.fehler.find("Urnenanforderung.pdf wird in eine PNG_Datei umgewandelt."),
            std::string::npos);
  const std::string png = gedruckt(r, "/F/Urnenanforderung.png");
  ASSERT_NE(png, "");
  const auto zeit = fs::last_write_time(png);

  fs::remove_all(daten_ / "Scans");
  r = inditext({"--choose", "5", "--answer", "no"});
  EXPECT_EQ(r.rc, 0) << r.fehler;
  EXPECT_EQ(r.fehler.find("umgewandelt"), std::string::npos) << r.fehler;
  EXPECT_EQ(gedruckt(r, ".png"), "");
  EXPECT_EQ(fs::last_write_time(png), zeit);
  // The form shows the page image.
  const std::string html = lies_datei(gedruckt(r, ".html"));
  EXPECT_NE(html.find("src=\"../../../../F/Urnenanforderung.png\""), std::string::npos);
}

TEST_F(InditextE2e, ShiftGibtDenBriefOhneHintergrund) {
  const Ergebnis r = inditext({"--choose", "1", "--keys", "shift,ctrl", "--answer", "no"});
  EXPECT_EQ(r.rc, 0) << r.fehler;
  const std::string pdf_pfad = gedruckt(r, "/DERA/HTML_Brief.pdf");
  ASSERT_NE(pdf_pfad, "") << r.aus;
  EXPECT_EQ(gedruckt(r, ".html").find("Scans"), std::string::npos);  // not a form of the case
  EXPECT_EQ(lies_datei(gedruckt(r, "/DERA/HTML_Brief.html")).find("Briefkopf"), std::string::npos);
  const bt::test::PdfInhalt pdf = bt::test::lies_pdf(pdf_pfad);
  ASSERT_EQ(pdf.fehler, "");
  EXPECT_TRUE(pdf.bilder.empty());
  EXPECT_NE(bt::test::seitentext(pdf, 1).find("Sehr geehrter Herr Schäfer,"), std::string::npos);
}

TEST_F(InditextE2e, AltStartetDieEditorenUndSchreibtNichts) {
  bt::test::Aufzeichnung editor(daten_ / "editor");
  editor.installiere_im_pfad("xdg-open");
  const Ergebnis r = inditext({"--choose", "1", "--keys", "alt"});
  EXPECT_EQ(r.rc, 3);
  EXPECT_EQ(r.aus, "");
  auto aufrufe = editor.warte("xdg-open", 2);
  std::sort(aufrufe.begin(), aufrufe.end());
  ASSERT_EQ(aufrufe.size(), 2u);
  EXPECT_EQ(aufrufe[0], std::vector<std::string>{daten_ / "F/Brief.txt"});
  EXPECT_EQ(aufrufe[1], std::vector<std::string>{daten_ / "F/inditextF.txt"});
  EXPECT_FALSE(fs::exists(daten_ / "Scans"));
}

TEST_F(InditextE2e, EscSchreibtNichts) {
  const Ergebnis r = inditext({"--choose", "0"});
  EXPECT_EQ(r.rc, 3);
  EXPECT_EQ(r.aus, "");
  EXPECT_FALSE(fs::exists(daten_ / "Scans"));
}

TEST_F(InditextE2e, DieAeltereVarianteBehaeltDenJpgHintergrund) {
  const Ergebnis r = inditext({"--choose", "5", "--keys", "ctrl", "--answer", "no"}, "01");
  EXPECT_EQ(r.rc, 0) << r.fehler;
  EXPECT_NE(gedruckt(r, ".pdf").find("/Ueberfuehrung/Ueberfuehrung_001001_"), std::string::npos);
  EXPECT_EQ(r.fehler.find("umgewandelt"), std::string::npos);
  EXPECT_FALSE(fs::exists(daten_ / "F/Ueberfuehrung.png"));
  EXPECT_FALSE(fs::exists(daten_ / "F/Ueberfuehrung.PNG"));
  // Only PNG page images stand in the form: this one has none.
  EXPECT_EQ(lies_datei(gedruckt(r, ".html")).find("<img"), std::string::npos);
}

TEST_F(InditextE2e, DasDemoFormularHatZweiSeitenUndJedesFeldAnSeinemPlatz) {
  const Ergebnis r = inditext({"--choose", "2", "--answer", "no"});
  EXPECT_EQ(r.rc, 0) << r.fehler;
  const bt::test::PdfInhalt pdf = bt::test::lies_pdf(gedruckt(r, ".pdf"));
  ASSERT_EQ(pdf.fehler, "");
  ASSERT_EQ(pdf.seiten.size(), 2u);
  const std::string definition =
      plat::text::cp1252_to_cp850(lies_datei(daten_ / "F/Grabantrag.txt"));
  const auto soll = bt::test::soll_aus(definition, {});
  EXPECT_GT(soll.size(), 40u);
  for (const std::string& f : bt::test::felder_abweichungen(soll, pdf)) ADD_FAILURE() << f;
}

}  // namespace
