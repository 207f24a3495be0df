// Positioned forms of one, two and three pages on the demo case, as the
// office makes them: the demo's definition text laid out by VariPosition_1,
// written by HTML_Form_1 in the fill-in skeleton, converted by LibreOffice as
// the delivery converts it. Every page is one PDF page filled by its page
// image, every field an AcroForm widget of its kind and name where the
// definition puts it, every text over the form in the text layer where its
// division is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/layout/variposition.h"
#include "docgen/placeholders/platzhalter.h"
#include "docgen/tables/tabellenfunktionen.h"
#include "platform/process/uhr.h"
#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/pdf/formular_soll.h"
#include "testing/pdf/pdf_pruefung.h"
#include "tests/demo_lauf.h"

namespace {

using bt::test::nimm_feld;
using bt::test::Soll;
using bt::test::soll_aus;

namespace fs = std::filesystem;
using plat::rt::Value;

const std::string kFont = "Arial";
const std::string kGroesse = "11pt";
const std::string kZeile = "0.49cm";

// How the HTML becomes a PDF: LibreOffice's command line as the delivery's
// command names it, or the delivery itself through the Writer launcher.
enum class Weg { Befehlszeile, Starter };

class FormularPdf : public ::testing::TestWithParam<std::tuple<int, Weg>> {};

// Texts over the form added to the demo's definition (which has input boxes
// only), each where the page image leaves room.
const std::string kSeite1Texte = "$(LTRIM(STR(1->auftrnr)),1420,640) ";
const std::string kSeite3 =
    "$('Grabantrag2.png') "
    "$('Fortsetzung: weitere Angaben',215,390) "
    "$(TRIM(1->ansp_name),820,215,630) $(TRIM(1->ansp_vname),820,1065,630) "
    "$(IIF(LEFT(1->best_art,1)='E','R1X','R1x'),49,226,1622) "
    "$(IIF(LEFT(1->best_art,1)='E','R1x','R1X'),49,1700,1622) "
    "$(250,1620,240,2630) "
    "$('Seite 3',1420,2760) ";

TEST_P(FormularPdf, PagesFieldsAndTextsSitWhereTheDefinitionPutsThem) {
  const auto [seiten, weg] = GetParam();
  std::string definition = plat::text::cp1252_to_cp850(
      bt::test::lies_bytes(BT_BINARY_DIR "/demo/data/F/Grabantrag.txt"));
  const std::size_t seite2 = definition.find("$('Grabantrag2.png') ");
  ASSERT_NE(seite2, std::string::npos);
  if (seiten == 1) definition.erase(seite2);
  definition = kSeite1Texte + definition;
  if (seiten == 3) definition += kSeite3;
  const std::vector<std::pair<std::string, std::string>> texte = {
      {"LTRIM(STR(1->auftrnr)),1420,640", "1001"},
      {"'Fortsetzung: weitere Angaben',215,390", "Fortsetzung: weitere Angaben"},
      {"'Seite 3',1420,2760", "Seite 3"}};
  const std::vector<Soll> soll = soll_aus(definition, texte);

  docgen::test::DemoLauf lauf(weg == Weg::Starter);
  if (weg == Weg::Starter && !lauf.starter()) GTEST_SKIP() << "LibreOffice is not installed";
  if (weg == Weg::Starter) lauf.waerme_vor();
  lauf.oeffne(1001);
  plat::ui::SkriptBenutzer& benutzer = lauf.benutzer();

  std::string container;
  docgen::VariPosition_1(definition, container, kFont, kGroesse, "0cm", kZeile,
                         "F\\Grabantrag.txt");
  ASSERT_TRUE(benutzer.meldungen().empty()) << benutzer.meldungen()[0];
  // With the launchers, Ctrl: converted and shown; Draw gets the HTML. Without,
  // no Writer at its path: the HTML is written and converted here.
  if (weg == Weg::Starter) benutzer.halte(plat::ui::Taste::Ctrl);
  benutzer.antworte(false);  // no mail
  EXPECT_TRUE(docgen::HTML_Form_1(Value(container), Value("F\\Grabantrag1.png"), Value(kFont),
                                  Value(kGroesse), Value("0cm"), Value(kZeile), Value(""), Value(),
                                  Value("F\\Grabantrag.txt"), Value("friedhof@stadt.example"),
                                  Value("Antrag")));
  const std::string ordner = lauf.daten("Scans/Dokumente/001001/Grabantrag");
  std::string html, pdf_pfad;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ordner, ec)) {
    if (e.path().extension() == ".html") html = e.path().string();
    if (e.path().extension() == ".pdf") pdf_pfad = e.path().string();
  }
  ASSERT_FALSE(html.empty());
  if (weg == Weg::Befehlszeile) {
    pdf_pfad = bt::test::wandle_um(
        html,
        "pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}",
        lauf.profil());
  } else {
    EXPECT_EQ(benutzer.meldungen(), std::vector<std::string>{});
    EXPECT_EQ(lauf.aufzeichnung().warte("draw", 1), std::vector<std::vector<std::string>>{{html}});
  }
  const bt::test::PdfInhalt pdf = bt::test::lies_pdf(pdf_pfad);
  ASSERT_EQ(pdf.fehler, "");

  ASSERT_EQ(pdf.seiten.size(), static_cast<std::size_t>(seiten));
  for (int s = 1; s <= seiten; ++s) {
    EXPECT_NEAR(pdf.seiten[s - 1].breite, 210, 0.5);
    EXPECT_NEAR(pdf.seiten[s - 1].hoehe, 297, 0.5);
    int bilder = 0;
    for (const auto& b : pdf.bilder) {
      if (b.seite != s) continue;
      ++bilder;
      EXPECT_NEAR(b.links, 0, 0.5) << "page " << s;
      EXPECT_NEAR(b.oben, 0, 0.5) << "page " << s;
      EXPECT_NEAR(b.rechts, 210, 0.5) << "page " << s;
      EXPECT_NEAR(b.unten, 297, 0.5) << "page " << s;
    }
    EXPECT_EQ(bilder, 1) << "page " << s;
  }

  // 11 pt fields: input boxes 11 * 0.352778 * 0.12 = 0.466 cm high, set on
  // the writing line's lower edge; texts in divisions one line high.
  const double zeile_mm = 4.9, verschiebung_mm = (0.49 - 0.466) * 10;
  std::vector<bool> benutzt(pdf.felder.size());
  int ueber = 0;
  for (const Soll& f : soll) {
    const std::string was = "page " + std::to_string(f.seite) + ", " + f.art + " at " +
                            std::to_string(f.x) + "," + std::to_string(f.y);
    if (f.art == "ueber") {
      ++ueber;
      const double top = std::floor(f.y - zeile_mm * 10) / 10 + verschiebung_mm;
      const double links = f.x / 10.0;
      std::string gefunden;
      double erstes_links = -1;
      for (const auto& w : pdf.woerter) {
        if (w.seite != f.seite || std::abs(w.oben - top) > 2 || w.links < links - 1 ||
            w.links > links + 120)
          continue;
        if (erstes_links < 0) erstes_links = w.links;
        gefunden += (gefunden.empty() ? "" : " ") + w.text;
        EXPECT_GE(w.oben, top - 0.1) << was;
        EXPECT_LE(w.unten, top + zeile_mm + 0.1) << was;
      }
      EXPECT_EQ(gefunden, f.text) << was;
      EXPECT_NEAR(erstes_links, links, 1.0) << was;
      continue;
    }
    const bool da = nimm_feld(f, pdf, benutzt);
    EXPECT_TRUE(da) << was << ": no " << f.art << " widget named " << f.name << " within 1 mm";
  }
  EXPECT_EQ(ueber, seiten == 3 ? 3 : 1);
  for (std::size_t i = 0; i < pdf.felder.size(); ++i)
    EXPECT_TRUE(benutzt[i]) << "widget not in the definition: " << pdf.felder[i].typ << " "
                            << pdf.felder[i].name << " page " << pdf.felder[i].seite << " at "
                            << pdf.felder[i].links << "," << pdf.felder[i].unten;
}

INSTANTIATE_TEST_SUITE_P(Seiten, FormularPdf,
                         ::testing::Combine(::testing::Values(1, 2, 3),
                                            ::testing::Values(Weg::Befehlszeile, Weg::Starter)),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == Weg::Starter ? "_Starter"
                                                                           : "_Befehlszeile");
                         });

}  // namespace

namespace {

std::vector<std::string> woerter(const std::string& text) {
  std::vector<std::string> r;
  std::string w;
  for (char c : text + " ") {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f') {
      if (!w.empty()) r.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  return r;
}

std::string datei_mit(const std::string& ordner, const std::string& endung) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ordner, ec))
    if (e.path().extension() == endung) return e.path().string();
  return "";
}

// Text forms of the demo (line height 0: placeholders replaced in running
// text), with and without a page image, shown as PDF with Ctrl: the text
// layer is the whole filled template, first line included.
TEST(Textformular, ThePdfHoldsTheWholeFilledTemplate) {
  struct Fall {
    std::string vorlage, hintergrund, schrift, groesse, raender, ordner;
  };
  for (const Fall& f :
       {Fall{"Vollmacht.txt", "", "Courier New", "11pt", "2cm 2cm 2cm 2.5cm", "Vollmacht"},
        Fall{"Brief.txt", "F\\Briefkopf.png", "Times New Roman", "11pt", "2cm 2cm 3cm 2.5cm",
             "Brief"}}) {
    SCOPED_TRACE(f.vorlage);
    docgen::test::DemoLauf lauf(true);
    if (!lauf.starter()) GTEST_SKIP() << "LibreOffice is not installed";
    lauf.waerme_vor();
    lauf.oeffne(1001);
    const std::string text = docgen::VariFunkErsatz_1(
        plat::text::cp1252_to_cp850(bt::test::lies_bytes(lauf.daten("F/" + f.vorlage))));
    lauf.benutzer().halte(plat::ui::Taste::Ctrl);
    lauf.benutzer().antworte(false);
    EXPECT_TRUE(docgen::HTML_Form_1(Value(text), Value(f.hintergrund), Value(f.schrift),
                                    Value(f.groesse), Value(f.raender), Value("0"), Value(""),
                                    Value(""), Value("F\\" + f.vorlage), Value(""), Value("Test")));
    EXPECT_EQ(lauf.benutzer().meldungen(), std::vector<std::string>{});
    const std::string pdf = datei_mit(lauf.daten("Scans/Dokumente/001001/" + f.ordner), ".pdf");
    ASSERT_FALSE(pdf.empty());
    const bt::test::PdfInhalt inhalt = bt::test::lies_pdf(pdf);
    ASSERT_EQ(inhalt.fehler, "");
    std::string seiten;
    for (std::size_t s = 1; s <= inhalt.seiten.size(); ++s)
      seiten += bt::test::seitentext(inhalt, static_cast<int>(s)) + " ";
    // The template's markup (bold, say) is not text.
    const auto soll =
        woerter(std::regex_replace(plat::text::cp850_to_utf8(text), std::regex("<[^>]*>"), ""));
    const auto ist = woerter(seiten);
    ASSERT_GT(soll.size(), 20u);
    for (std::size_t i = 0; i < std::max(ist.size(), soll.size()); ++i) {
      if (i >= ist.size() || i >= soll.size() || ist[i] != soll[i]) {
        ADD_FAILURE() << "word " << i << ": " << (i < ist.size() ? ist[i] : "-") << " / "
                      << (i < soll.size() ? soll[i] : "-");
        break;
      }
    }
    EXPECT_EQ(ist.size(), soll.size());
  }
}

// The ODT form: the template's dated copy for Writer, filled with the case
// from the export that the driver makes first, and with Ctrl on the same day
// (after Yes to overwriting it) its PDF, shown by the reader. The PDF holds
// the case, and so does the copy when LibreOffice opens and converts it
// again by itself.
TEST(OdtFormularPdf, TheDatedCopyShowsTheCaseInWriterAndInItsPdf) {
  docgen::test::DemoLauf lauf(true);
  if (!lauf.starter()) GTEST_SKIP() << "LibreOffice is not installed";
  lauf.waerme_vor();
  lauf.oeffne(1001);
  ASSERT_TRUE(docgen::FExport());
  const auto odt = [&] {
    return docgen::ODT_Form_1(Value(""), Value(""), Value(""), Value(""), Value(""), Value(""),
                              Value("Auftrag Trauerdruck"), Value(" "), Value("F\\Trauerdruck.odt"),
                              Value("druck@example.de"), Value("Trauerdruck"));
  };
  const std::string ordner = lauf.daten("Scans/Dokumente/001001/Trauerdruck");
  // Without a display Writer cannot open the copy: its launcher says so, and
  // no mail question follows.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  EXPECT_TRUE(odt());
  for (const auto& e : lauf.benutzer().protokoll()) EXPECT_NE(e.art, "frage");
  const std::string kopie = datei_mit(ordner, ".odt");
  ASSERT_FALSE(kopie.empty());
  EXPECT_EQ(fs::path(kopie).filename().string(),
            "Trauerdruck_001001_" + plat::process::heute().dtoc() + ".odt");
  EXPECT_EQ(datei_mit(ordner, ".pdf"), "");

  // The case, as the page shows it: the deceased, the dates, the service and
  // the burial; the print shop is the template's own text.
  const std::vector<std::string> fall = {"Druckerei Lindenblatt",
                                         "Herr Hans-J\xC3\xBCrgen Sch\xC3\xA4"
                                         "fer",
                                         "03.05.1941",
                                         "08.12.2026",
                                         "K\xC3\xB6ln-S\xC3\xBClz",
                                         "St. Marien, K\xC3\xB6ln-S\xC3\xBClz",
                                         "Montag 14.12.2026",
                                         "14.30",
                                         "S\xC3\xBC"
                                         "dfriedhof K\xC3\xB6ln",
                                         "15.30",
                                         "1001"};
  const auto pruefe_pdf = [&](const std::string& pdf) {
    SCOPED_TRACE(pdf);
    const bt::test::PdfInhalt inhalt = bt::test::lies_pdf(pdf);
    ASSERT_EQ(inhalt.fehler, "");
    ASSERT_EQ(inhalt.seiten.size(), 1u);
    const std::string text = bt::test::seitentext(inhalt, 1);
    for (const std::string& wert : fall) EXPECT_NE(text.find(wert), std::string::npos) << wert;
    EXPECT_EQ(text.find("&lt;"), std::string::npos);
    EXPECT_EQ(text.find("<NAME>"), std::string::npos);
    // The control bound to the relatives' mail holds it as a fillable field.
    std::string korrektur = "(kein Feld)";
    for (const auto& f : inhalt.felder)
      if (f.name == "Korrekturabzug") korrektur = f.wert;
    EXPECT_EQ(korrektur, "thomas.schaefer@mail.example");
  };

  // The copy was made a minute ago; now with Ctrl.
  fs::last_write_time(kopie, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  lauf.benutzer().halte(plat::ui::Taste::Ctrl);
  lauf.benutzer().antworte(true);   // overwrite today's copy
  lauf.benutzer().antworte(false);  // no mail
  EXPECT_TRUE(odt());
  EXPECT_EQ(lauf.benutzer().meldungen(), std::vector<std::string>{});
  const std::string pdf = datei_mit(ordner, ".pdf");
  ASSERT_FALSE(pdf.empty());
  pruefe_pdf(pdf);
  EXPECT_EQ(lauf.aufzeichnung().warte("readerdc", 1), std::vector<std::vector<std::string>>{{pdf}});

  // The copy opened and converted again by LibreOffice alone, with a profile
  // of its own that knows no data source.
  const bt::test::TempOrdner nochmal;
  fs::copy_file(kopie, nochmal / "Kopie.odt");
  pruefe_pdf(bt::test::wandle_um(nochmal / "Kopie.odt", "pdf", nochmal / "profil"));
}

}  // namespace
