// The markup of a positioned form: every evaluated placeholder becomes an
// absolutely positioned division over the form image (text, input box, text
// area, check box, radio button, submit button), or is joined onto the field
// written last; a page directive opens the frame of a new page with its image.
// The layout loop (variposition.h) cuts and evaluates the placeholders and
// calls these functions; the HTML document around the container (page 1,
// head, body, closing) is the form writer's.
//
// Lengths: positions are tenths of a millimetre from the top left corner of
// the page image, written as centimetres; widths and heights are carried as
// CSS length texts ("2.50cm", "0.5cm"). Numbers are written in the platform's
// default number text without leading blanks (whole numbers without decimals,
// others with two).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docgen/layout/behaelter.h"

namespace docgen::layout {

// The font and line state of a layout run.
struct Schriftlage {
  std::string font;       // `cFont`: face (or CSS family list) of the fields
  std::string fsize;      // `cFSize`: point size as text
  double punkt = 0;       // `nFSize`: its numeric value
  std::string zeile_cm;   // `cZeileCM`: line height as the caller gave it, a CSS length
  double zeile_mm = 0;    // `nZeileMM`: line height in millimetres
  double zeichen_mm = 0;  // `nFBreite`: mean character width in millimetres
};

// Works out `punkt` and `zeile_mm` from `fsize` and `zeile_cm`
// (zeilenhoehe_mm() of dokumentparameter.h).
void berechne(Schriftlage& s);

// The older form of the markup (variant 01) differs in places.
enum class Variante { k1, k01 };

// The filling mode of a form (variant 1): "PDF" gives fillable boxes, "HTML"
// plain text; any other text neither.
enum class Ausfuellung { kPdf, kHtml, kAndere };
Ausfuellung ausfuellung(std::string_view cAusfuell);

// A layout run's state that the markup reads and changes.
struct Lauf {
  explicit Lauf(std::string& container, Variante v = Variante::k1,
                Ausfuellung a = Ausfuellung::kPdf)
      : behaelter(container), variante(v), ausfuellung(a) {}
  Behaelter behaelter;
  Variante variante;
  Ausfuellung ausfuellung;
  Schriftlage schrift;
  int seiten = 0;          // `nSO`: page directives met so far
  double vorige_oben = 0;  // `aPos[2]`: top of the last field that got a box of its own
};

// One evaluated placeholder.
struct Feld {
  // The position numbers left after width and height were taken: x and y (the
  // top of the writing line); (0, 0) for a value without a position.
  std::vector<double> position;
  std::string eingabe_cm = "0";  // `cEingabeCM`: box width, "0" when none was given
  std::string texthoehe_cm;      // `cTextHoeheCM`: text-area height, or ""
  std::string inhalt;            // `cVarInhalt`: the value text
};

// Appends the markup of the field, or joins its value onto the field written
// last, in the run's filling mode; the size and face of the last font
// directive are read from `cFS` and `cFF` (variant 1).
void feld_anfuegen(Lauf& lauf, const Feld& feld);

// Closes the current page frame and opens the frame of the next page with
// the image `bild` (a file name in the forms folder "F").
void seite_anfuegen(Lauf& lauf, std::string_view bild);

// The default number text of `n` without leading blanks, as lengths are written.
std::string zahl(double n);

// The HTML font size ("1" to "7") for a point size.
std::string html_schriftgroesse(double punkt);

}  // namespace docgen::layout
