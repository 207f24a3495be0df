// The positioned-variables layout: a form's definition text becomes the
// markup of absolutely positioned fields over the scanned form pages.
//
// A definition text is a sequence of placeholders; text between them is
// ignored. "$(" expression "," x "," y ") " is a field whose box starts at x, y
// (tenths of a millimetre from the page image's top left corner, y the lower
// edge of the writing line); "," w before x gives a box width, "," h "," w a
// text-area height and width; "$(" expression ") " without a position
// continues the previous field; "$('Seite2.png') " starts a new page with that
// image; a placeholder holding "FNT_set(@cFS, '12', @cFF, 'Arial')" sets the
// font of the following fields. A number of 20 or more in place of the
// expression is an empty fill-in box of that width, one above 100 with a
// width an empty text area of that height. The markup of each field is that of
// markup.h; called by name, the filling mode "PDF" or "HTML" comes from the
// variable `cAusfuell`, and the generator's own callers pass it
// (layout::positioniere).
#pragma once

#include <string>
#include <string_view>

#include "docgen/layout/markup.h"
#include "docgen/placeholders/vorlage.h"

namespace docgen {

// Appends the markup of every field and page of `cString` to `cContainer`
// and returns `cString` with each placeholder replaced by its value (a font
// or page directive by nothing, a faulty placeholder by "X X X X X").
//
// `cFont` and `cFSize` are the face (or CSS family list) and point size of the
// fields; `cZeileCM` the line height, written into the markup as it stands: a
// value below 0.2 means that many tenths of the font height, else
// centimetres ("0.5cm"). `cFormSeite` and `cFile` are not used.
//
// While it runs the function creates the run variables cVariable, xVariable,
// nSp, aGruen, cFC, cFS, cFF and cFB for the expressions it evaluates, and
// shows a progress bar (platform/ui/fortschritt.h). A placeholder whose expression fails
// the type check gives the message box "Fehler bei der Variablen:" +
// expression and no field. An error inside an evaluated expression ends the
// run (plat::expr::AuswertungAbbruch); the container keeps what was appended.
// Linear in the text and the number of fields; ends on every input.
std::string VariPosition_1(std::string_view cString, std::string& cContainer,
                           std::string_view cFont, std::string_view cFSize,
                           std::string_view cFormSeite = "", std::string_view cZeileCM = "",
                           std::string_view cFile = "");

// The older form: no font directives, no progress bar, no filling modes, a
// narrower placeholder grammar, widths from the mean character width, and
// values without a position appended to the last field's text. Run variables
// cVariable, nSp and aGruen.
std::string VariPosition_01(std::string_view cString, std::string& cContainer,
                            std::string_view cFont, std::string_view cFSize,
                            std::string_view cFormSeite = "", std::string_view cZeileCM = "",
                            std::string_view cFile = "");

namespace layout {

// The layout of either variant with the filling mode given; VariPosition_1
// is this with the mode of `cAusfuell`, VariPosition_01 without a mode. With
// `vorlage` (the template `cString` is), every faulty placeholder is reported
// with its place in the template and what is wrong, and recorded there.
std::string positioniere(std::string_view cString, std::string& cContainer, std::string_view cFont,
                         std::string_view cFSize, std::string_view cZeileCM, Variante variante,
                         Ausfuellung ausfuellung, placeholders::Vorlage* vorlage = nullptr);

}  // namespace layout

}  // namespace docgen
