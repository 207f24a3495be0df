// The text of an HTML form document: one of three skeletons (head and body
// opening), the body, and the closing.
//
// The skeleton is the Temp skeleton when the form name holds "Temp", else the
// text skeleton when the body has no "<INPUT" (in any letter case), else the
// fill-in skeleton that puts the first page's frame and image under the
// positioned fields. Every line ends with CR LF, except that the fill-in
// skeleton runs its form, frame and image lines and the closing together
// without line ends: LibreOffice otherwise lays a blank page after page 1 of a
// multi-page form (and after a one-page form) and slides the later pages down.
//
// Texts are code page 850; the document declares Windows-1252 and is
// converted once where it is written.
#pragma once

#include <string>
#include <string_view>

namespace docgen::forms {

enum class FormVariante { Form1, Form01 };

struct SkelettWerte {
  std::string formname;
  std::string buero;       // cBuero, written as the document's changer
  std::string breite;      // page width as a CSS length ("21cm")
  std::string hoehe;       // page height
  std::string cFormSeite;  // page margins
  std::string cFont;
  std::string cFSize;
  std::string cZeileCM;  // the line-height parameter as passed
  double zeile_mm = 0;   // the line height worked out from it
  std::string bildpfad;  // "../../../../F/Seite1.png"
  std::string cMail_Adr;
  std::string cMail_Betr;
};

// True when the body counts as a fill-in form: it holds "<INPUT" in any case.
bool hat_eingaben(std::string_view text);
// True when the image path names a PNG (its last four characters, upper-cased).
bool ist_png(std::string_view bildpfad);

// The whole document: skeleton, body, closing.
std::string dokumenttext(FormVariante v, const SkelettWerte& w, std::string_view body);

}  // namespace docgen::forms
