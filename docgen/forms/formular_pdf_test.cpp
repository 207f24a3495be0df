// Positioned forms of one, two and three pages, in the fill-in skeleton,
// converted by LibreOffice as the delivery converts them: every page is one
// PDF page filled by its page image, every field an AcroForm widget of its
// kind and name where the definition puts it, every text over the form in the
// text layer where its division is.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "docgen/forms/dokumenttext.h"
#include "platform/text/codepage.h"
#include "testing/pdf_pruefung.h"
#include "testing/temp_ordner.h"

namespace docgen::formen {
namespace {

namespace fs = std::filesystem;

// A field of the definition: x and y in tenths of a millimetre from the top
// left corner of the page (y the lower edge of the writing line).
struct Feld {
  enum Art { Text, Eingabe, Ankreuz, Knopf, Bereich } art;
  int x, y;
  std::string wert;
  int breite = 0, hoehe = 0;  // box width and text-area height (tenths of a mm)
};

const std::string kFont = "Times New Roman";
const std::string kZeile = "0.49cm";
constexpr double kZeileMM = 4.9;

// Turns tenths of a millimetre into a centimetre string, dropping trailing zeros and a bare point:
// 250 gives "2.5000" and then "2.5cm"; 1200 gives "12.0000" and then "12cm".
std::string cm(double zehntel_mm) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", zehntel_mm / 100);
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s + "cm";
}

// The writing line's top as the layout takes it, and the box's top with the
// input height's difference to the line height added (10-point fields).
int oben(int y) { return static_cast<int>(y - kZeileMM * 10); }
// For y = 400, oben gives 400 − 49 = 351. Adding 6.7, the 4.9 mm line less the 4.23 mm input,
// gives 357.7, written as "3.577cm". A 0.423 cm input placed there ends exactly on the writing
// line at y.
double box_oben(int y) { return oben(y) + (0.49 - 0.423) * 100; }

// Field and page markup in the shape the positioned layout appends.
std::string feld_markup(const Feld& f) {
  const std::string top = cm(box_oben(f.y)), left = cm(f.x);
  // Text becomes a positioned division whose words are looked up in the PDF's text layer. Every
  // other kind becomes an input whose widget type and name the test looks up.
  switch (f.art) {
    case Feld::Text:
      return "<div style=\"position:absolute;top:" + top + ";left:" + left +
             ";width:" + cm(f.breite) + ";height:" + kZeile +
             ";background-color:rgba(255,255,255,0.01);border:none;font-size:8pt;font-family:" +
             kFont + ";\" >" + f.wert + "</div>";
    case Feld::Bereich:
      // The area's top is oben(y) + 49 − hoehe = y − hoehe, so with its height hoehe it too ends
      // at y. For 2600 and 400 that gives a top of "22cm".
      return "<div style=\"position:absolute;top:" + cm(oben(f.y) + 49 - f.hoehe) +
             ";left:" + left + ";width:" + cm(f.breite) + ";height:" + cm(f.hoehe) +
             ";\"><TEXTAREA TYPE=TEXT NAME=\"Textfeld1\" STYLE=\"font-size: 8pt;font-family:" +
             kFont + "; width:" + cm(f.breite) + ";height:" + cm(f.hoehe) +
             " !important;overflow:hidden;\">" + f.wert + "</textarea></div>";
    default:
      break;
  }
  std::string t = "<div name=\"Textdiv1\" style=\"position:absolute;top:" + top + ";left:" + left +
                  ";width:" + cm(f.breite) + ";height:" + kZeile +
                  ";padding-bottom:0px;background-color:rgba(255,255,255,0.01);border:none "
                  "!important;\">";
  // A value ending in 'X' writes the checkbox or radio as checked. Both "CX" and "R1X" end so.
  const std::string mark = f.wert.back() == 'X' ? "checked=\"checked\"" : "";
  if (f.art == Feld::Ankreuz) {
    t += "<INPUT TYPE=CHECKBOX NAME=\"CHECKBOX1\" STYLE=\"font-size: 8pt;font-family:" + kFont +
         "; width:" + kZeile + ";height:" + kZeile + " !important;\" value=\"" + f.wert + "\" " +
         mark + " /></div>";
  } else if (f.art == Feld::Knopf) {
    // The radio's group name is its value without the last character. "R2X" names the group "R2",
    // so each page has its own group.
    t += "<INPUT TYPE=RADIO NAME=\"" + f.wert.substr(0, f.wert.size() - 1) +
         "\" STYLE=\"appearance:checkbox;font-size: 8pt;font-family:" + kFont +
         "; width:" + kZeile + ";height:" + kZeile + " !important;\" value=\"" + f.wert + "\" " +
         mark + " /></div>";
  } else {
    t += "<INPUT TYPE=TEXT NAME=\"Textfeld1\" STYLE=\"margin:0.01cm;padding:0.01cm;width:" +
         cm(f.breite) +
         ";height:0.423cm !important;border:none !important;font-size:8pt;font-family:" + kFont +
         ";\" value=\"" + f.wert + "\" /></div>";
  }
  return t;
}

// Closes the previous page's division and opens the next with a page break before it; from the
// third page on, a CRLF comes first. The image path climbs four folders because the HTML lies in
// Scans/Dokumente/001001/Antrag below the data folder, where F/SeiteN.png is written.
std::string seiten_markup(int seite) {
  const std::string nr = std::to_string(seite);
  return std::string("</DIV>") + (seite >= 3 ? "\r\n" : "") + "<DIV id=\"Rahmen" + nr +
         "\"style=\"position:relative;width:21cm;height:29.7cm;margin:0px;padding:0px;border:none;"
         "float:left;background-color:transparent;border:0;page-break-before:always;\">"
         "<div style=\"position:absolute;top:0;left:0;width:21cm;height:29.7cm;margin:0px;"
         "padding:0px;border:none;background-color:transparent;\">"
         "<img src=\"../../../../F/Seite" +
         nr + ".png\" alt=\"Bild" + nr +
         "\" align=\"left\" "
         "style=\"position:absolute;margin:0px;padding:0px;border:none;width:21cm;"
         "height:29.7cm;\" title=\"Seite2ff\" /></div>";
}

// The fields of one page; texts differ per page so that each is found on its own.
std::vector<Feld> felder_der_seite(int seite) {
  const std::string s = std::to_string(seite);
  // Values that carry no page number are told apart only by the page their widget or words lie on.
  return {
      {Feld::Text, 250, 400,
       "Seite " + s +
           " Sch\x84"
           "fer",
       600},
      {Feld::Eingabe, 1200, 600, "Hans-J\x81rgen", 600},
      {Feld::Ankreuz, 300, 900, "CX", 50},
      {Feld::Knopf, 600, 900, "R" + s + "X", 50},
      {Feld::Text, 900, 1500, "K\x94ln, den 11.12.2026 " + s, 700},
      {Feld::Bereich, 200, 2600, "Bemerkung " + s, 1500, 400},
      {Feld::Eingabe, 300, 2000, "", 800},
      {Feld::Text, 1400, 2850, "unten " + s, 400},
  };
}

void schreibe_seitenbild(const std::string& pfad, int seite) {
  // 827 × 1169 pixels is 210 × 297 mm at about 100 pixels per inch (210 / 25.4 × 100 ≈ 826.8).
  QImage bild(827, 1169, QImage::Format_RGB32);
  bild.fill(Qt::white);
  QPainter p(&bild);
  // Grid lines are drawn every 50 pixels, with a red part that rises with the page: 170, 190 and
  // 210 for pages one to three, so no two page images are alike.
  p.setPen(QColor(150 + 20 * seite, 150, 150));
  for (int x = 0; x < bild.width(); x += 50) p.drawLine(x, 0, x, bild.height());
  for (int y = 0; y < bild.height(); y += 50) p.drawLine(0, y, bild.width(), y);
  // Solid 4-pixel bars mark the top and bottom edges of the image.
  p.fillRect(0, 0, bild.width(), 4, Qt::black);
  p.fillRect(0, bild.height() - 4, bild.width(), 4, Qt::black);
  p.end();
  // A failed save fails the test; ASSERT_TRUE returns only from this helper.
  ASSERT_TRUE(bild.save(QString::fromStdString(pfad), "PNG"));
}

class FormularPdf : public ::testing::TestWithParam<int> {};

TEST_P(FormularPdf, PagesFieldsAndTextsSitWhereTheDefinitionPutsThem) {
  const int seiten = GetParam();
  bt::test::TempOrdner daten;
  fs::create_directories(daten / "F");
  const std::string ordner = daten / "Scans/Dokumente/001001/Antrag";
  fs::create_directories(ordner);
  for (int s = 1; s <= seiten; ++s)
    schreibe_seitenbild(daten / ("F/Seite" + std::to_string(s) + ".png"), s);

  std::string body;
  std::vector<std::pair<int, Feld>> alle;
  for (int s = 1; s <= seiten; ++s) {
    // Page one's division and image come from the skeleton through w.bildpfad, so seiten_markup
    // only opens the second and later pages.
    if (s > 1) body += seiten_markup(s);
    for (const Feld& f : felder_der_seite(s)) {
      body += feld_markup(f);
      // Keeps each field together with its page for the PDF checks below.
      alle.emplace_back(s, f);
    }
  }
  SkelettWerte w;
  w.formname = "Antrag";
  w.buero = "Bestattungshaus Sonnenschein";
  w.breite = "21cm";
  w.hoehe = "29.7cm";
  w.cFormSeite = "0cm";
  w.cFont = kFont;
  w.cFSize = "10";
  w.cZeileCM = kZeile;
  w.zeile_mm = kZeileMM;
  w.bildpfad = "../../../../F/Seite1.png";
  w.cMail_Adr = "amt@stadt.de";
  w.cMail_Betr = "Antrag";
  const std::string html = ordner + "/Antrag_001001_11.12.2026.html";
  // Written the way the delivery writes it: the body in code page 850, wrapped in the Form1
  // skeleton and converted to Windows-1252.
  bt::test::schreibe_bytes(html,
                           plat::text::cp850_to_cp1252(dokumenttext(FormVariante::Form1, w, body)));

  // ExportFormFields set to true makes the PDF export emit the form controls as widgets. The
  // converter's profile folder lies inside the temporary folder.
  const std::string pdf_pfad = bt::test::wandle_um(
      html,
      "pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}",
      daten / "profil");
  const bt::test::PdfInhalt pdf = bt::test::lies_pdf(pdf_pfad);
  ASSERT_EQ(pdf.fehler, "");

  // Sizes are compared in millimetres: every page must measure 210 × 297 within half a millimetre.
  ASSERT_EQ(pdf.seiten.size(), static_cast<std::size_t>(seiten));
  for (int s = 1; s <= seiten; ++s) {
    EXPECT_NEAR(pdf.seiten[s - 1].breite, 210, 0.5);
    EXPECT_NEAR(pdf.seiten[s - 1].hoehe, 297, 0.5);
    int bilder = 0;
    // Each page must hold exactly one image, and it must cover the whole page.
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

  // Marks widgets that are already matched, so two fields cannot claim one widget, and the last
  // loop can report any widget that no field accounts for.
  std::vector<bool> benutzt(pdf.felder.size());
  for (const auto& [seite, f] : alle) {
    const std::string was =
        "page " + std::to_string(seite) + " field at " + std::to_string(f.x) + "," +
        std::to_string(f.y) + " " +
        plat::text::convert_lossy(f.wert, plat::text::CodePage::Cp850, plat::text::CodePage::Utf8);
    if (f.art == Feld::Text) {
      // Its words: on the page, starting at the division's left edge, inside its height.
      const std::string text = plat::text::cp850_to_utf8(f.wert);
      // For the first text: top = 357.7 / 10 = 35.77 mm and left = 25 mm. A word counts when its
      // top is within 2 mm of that and its left edge lies between 24 mm and 25 + 60 = 85 mm.
      const double top = box_oben(f.y) / 10, links = f.x / 10.0;
      std::string gefunden;
      double erstes_links = -1;
      for (const auto& wort : pdf.woerter) {
        if (wort.seite != seite || std::abs(wort.oben - top) > 2) continue;
        if (wort.links < links - 1 || wort.links > links + f.breite / 10.0) continue;
        if (erstes_links < 0) erstes_links = wort.links;
        // Matching words are joined with single spaces in the order lies_pdf lists them, and the
        // result must equal the whole converted value.
        gefunden += (gefunden.empty() ? "" : " ") + wort.text;
        EXPECT_GE(wort.oben, top - 0.1) << was;
        // Each word must stay inside the line, from its top down to 4.9 mm below it, with 0.1 mm
        // to spare at either end.
        EXPECT_LE(wort.unten, top + kZeileMM + 0.1) << was;
      }
      EXPECT_EQ(gefunden, text) << was;
      EXPECT_NEAR(erstes_links, links, 1.0) << was;
      continue;
    }
    // Bereich is the only remaining kind, so it maps to "textarea".
    const std::string typ = f.art == Feld::Eingabe   ? "text"
                            : f.art == Feld::Ankreuz ? "checkbox"
                            : f.art == Feld::Knopf   ? "radio"
                                                     : "textarea";
    const std::string name = f.art == Feld::Knopf     ? f.wert.substr(0, f.wert.size() - 1)
                             : f.art == Feld::Ankreuz ? "CHECKBOX1"
                                                      : "Textfeld1";
    // LibreOffice numbers fields that share a name: "Textfeld1", "Textfeld1_2", ...
    bool da = false;
    for (std::size_t i = 0; i < pdf.felder.size() && !da; ++i) {
      const auto& p = pdf.felder[i];
      // Accepts the name itself, or the name followed by an underscore and nothing but digits.
      // "Textfeld1_2" passes and "Textfeld1_x" does not. A bare trailing underscore also passes,
      // because find_first_not_of then starts at the end of the string.
      const bool name_passt =
          p.name == name ||
          (p.name.rfind(name + "_", 0) == 0 &&
           p.name.find_first_not_of("0123456789", name.size() + 1) == std::string::npos);
      if (benutzt[i] || p.seite != seite || p.typ != typ || !name_passt) continue;
      // Checks the widget's left edge and lower edge against the field's x and writing line y, 1
      // mm either way. For example, field 1200,600 needs a widget at left 120 mm and bottom 60 mm.
      if (std::abs(p.links - f.x / 10.0) > 1.0 || std::abs(p.unten - f.y / 10.0) > 1.0) continue;
      benutzt[i] = da = true;
    }
    EXPECT_TRUE(da) << was << ": no " << typ << " widget named " << name << " within 1 mm";
  }
  // A widget left unmatched here is one the definition never asked for.
  for (std::size_t i = 0; i < pdf.felder.size(); ++i)
    EXPECT_TRUE(benutzt[i]) << "widget not in the definition: " << pdf.felder[i].name << " page "
                            << pdf.felder[i].seite;
}

// Runs the test with one, two and three pages.
INSTANTIATE_TEST_SUITE_P(Seiten, FormularPdf, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace docgen::formen
