// Test helper: what a PDF holds, read back with pypdf and poppler
// (testing/pdf/pdf_pruefung.py): its pages, its AcroForm widgets, its placed
// images and the words of its text layer, all in millimetres from the top
// left corner of the page.
//
//   bt::test::PdfInhalt pdf = bt::test::lies_pdf(pfad);
//   EXPECT_EQ(pdf.seiten.size(), 2u);
//   for (const auto& f : pdf.felder) ... f.seite, f.typ, f.name, f.links ...
#pragma once

#include <string>
#include <vector>

namespace bt::test {

struct PdfRechteck {
  int seite = 0;  // 1-based
  double links = 0, oben = 0, rechts = 0, unten = 0;
};

struct PdfSeite {
  double breite = 0, hoehe = 0;
};

struct PdfFeld : PdfRechteck {
  std::string typ;   // "text", "textarea", "checkbox", "radio", "button"
  std::string name;  // the field's full name
  std::string wert;  // its value (UTF-8; a check box's state name), "" when it has none
};

struct PdfWort : PdfRechteck {
  std::string text;  // UTF-8
};

struct PdfInhalt {
  std::vector<PdfSeite> seiten;
  std::vector<PdfFeld> felder;
  std::vector<PdfRechteck> bilder;
  std::vector<PdfWort> woerter;
  std::string fehler;  // why the PDF could not be read; "" when it could
};

PdfInhalt lies_pdf(const std::string& pfad);

// The words of one page joined by blanks, in reading order (lines from the
// top, each from the left).
std::string seitentext(const PdfInhalt& pdf, int seite);

// Converts an HTML or ODT file with LibreOffice as the form delivery does
// (headless, the given --convert-to option, --outdir the file's folder), with
// a profile of its own in `profil` so that tests may run side by side.
// Returns the PDF's path; the PDF may be missing when the conversion failed.
std::string wandle_um(const std::string& quelle, const std::string& ziel_option,
                      const std::string& profil, const std::string& importfilter = "");

}  // namespace bt::test
