// The HTML letter: the finished text of a letter as one A4 HTML page in a
// preformatted block (optionally over a letterhead image), written to the
// fixed file "c:\dera\HTML_Brief.html", then opened in Writer for editing or,
// with Ctrl held or input fields in the letter, converted to
// "C:\DERA\HTML_Brief.pdf" and shown in the PDF reader; a note in the case
// records it.
#pragma once

#include <optional>
#include <string>

#include "docgen/layout/dokumentparameter.h"

namespace docgen {

// Every parameter is text (code page 850) and may be left out:
//   cFile       the letter text (more than 50 characters) or the path of a
//               text file holding it
//   cFormular   letterhead image; without "DERA" in it, relative to cDatver
//   cFont       CSS font family, default "\"Times New Roman\", serif"
//   cFSize      CSS font size, default "18pt"
//   cFormSeite  CSS page margins, default "1cm 1cm 1cm 2cm"
//   cZeileCM    line spacing: below 0.2 a factor of the font height / 10,
//               else the line height in cm; default "0.14"
//   cNotiz_Bez  label of the note in the case; no note when empty
// False when the letter or its PDF is held open by another program, or the
// letter cannot be written; true once the letter is written.
// HTML_Brief_1 is letters::html_brief with the given values over the defaults.
bool HTML_Brief_1(const std::optional<std::string>& cFile = {},
                  const std::optional<std::string>& cFormular = {},
                  const std::optional<std::string>& cFont = {},
                  const std::optional<std::string>& cFSize = {},
                  const std::optional<std::string>& cFormSeite = {},
                  const std::optional<std::string>& cZeileCM = {},
                  const std::optional<std::string>& cNotiz_Bez = {});

namespace letters {
// The letter from typed parameters: p.cFile is the text or its file, the
// defaults and the line height are those of layout::Dokumentparameter.
bool html_brief(const layout::Dokumentparameter& p);
}  // namespace letters

// The document of a letter, in code page 850, before the padding.
struct BriefSeite {
  std::string titel;
  std::string bild;  // the letterhead image as the document names it
  bool png = false;  // the letterhead is a PNG image (the body lays it under the text)
  std::string schrift, groesse, raender;
  std::string zeilenhoehe;  // in cm, as "0.89"
  std::string text;         // the letter text
  bool kurz = false;        // the short variant (letters of temporary files)
};
// Head, body opening, text and closing, every "</B>" followed by seven blanks.
std::string brief_dokument(const BriefSeite& s);

}  // namespace docgen
