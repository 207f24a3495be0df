// The parameters a document is written with, and the defaults that a
// left-out one takes, in one place. The form writers (HTML_Form_1,
// HTML_Form_01, ODT_Form_1) and the letter (HTML_Brief_1) take them whole;
// the document driver fills them from an index line; where a template or the
// host calls those functions by name, their values are bound to this type in
// docgen/funktionen. Texts are code page 850.
#pragma once

#include <string>
#include <string_view>

namespace docgen::layout {

// Millimetres per point.
inline constexpr double kMmProPunkt = 0.352778;

struct Dokumentparameter {
  std::string cContainer;  // a form's body
  std::string cFormular;   // the background: a page image, a letterhead, a ready PDF
  std::string cFont = "\"Times New Roman\", serif";  // CSS font family
  std::string cFSize = "18pt";                       // CSS font size
  std::string cFormSeite = "1cm 1cm 1cm 2cm";        // CSS page margins
  std::string cZeileCM = "0.14";                     // line height, see zeilenhoehe_mm()
  std::string cNotiz_Bez;  // the label of the note in the case; no note when empty
  // A form's template ("F\Antrag.txt", "F\Sterbefall.odt"); the letter's text
  // (more than 50 characters) or the text file that holds it.
  std::string cFile;
  std::string cMail_Adr;   // the mail recipient
  std::string cMail_Betr;  // the mail subject
};

// The recipient of an index line that names none: the clerk types the address
// into the mail, which opens with an empty recipient.
inline constexpr const char* kMailVonHand = "Adresse von Hand eingeben";

// The line height in millimetres: a numeric value v of cZeileCM below 0.2 is
// 10 x v times the font height (cFSize points), any other v centimetres
// ("0.49cm" is 4.9 mm).
double zeilenhoehe_mm(std::string_view cZeileCM, std::string_view cFSize);

}  // namespace docgen::layout
