// Page and font measures of the positioned form layout: the page size of a
// form image, the width of a text in a face and size, a measuring surface on
// the configured printer, and the font directive of definition texts.
// Texts are code page 850.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace docgen {

// A page size as CSS lengths, "21cm" or "29.7cm" each.
struct Seitengroesse {
  std::string breite;
  std::string hoehe;
};

// The page size of the form image `cFormular` (a path relative to the data
// folder in `cDatver`): a PNG image wider than high is A4 landscape, one
// higher than wide A4 portrait, a square one 29.7cm both ways. Anything else
// (not a ".PNG" name, missing, unreadable) is A4 portrait. Reads the image's
// header only.
Seitengroesse FormSize(std::string_view cFormular);

// The width of `cBuchstabe` (one blank when left out) in face `cFontName` at
// `cFontPt` points ("10", "8pt"): for one character the width of that
// character in millimetres, for a longer text the width of the text in
// centimetres. The marks "<b>", "<u>", "<i>" and their closing marks are not
// measured. The advance is that of the face's characters as printed, without
// kerning, rounded to tenths of a millimetre (the measuring surface's unit),
// one character measured ten times over. A face that is not installed is
// measured with the system's choice; the error log says so once per run.
// Once a face was measured, a call does no file access and allocates nothing
// for a text without marks.
double FontBreite(std::string_view cFontName, std::string_view cFontPt,
                  std::optional<std::string_view> cBuchstabe = std::nullopt);

// A measuring surface on a printer.
struct Zeichenflaeche {
  std::string drucker;           // the printer's name; "" for none (A4 then)
  int orientierung = 1;          // 1 upright, 2 landscape
  int schacht = 0;               // the paper bin from `cSchacht`; 0 when none was set
  bool pixel = false;            // sizes in pixels instead of tenths of a millimetre
  long breite = 0;               // width of the printable area
  long hoehe = 0;                // height of the printable area
  std::array<long, 8> papier{};  // the printer's paper-size information (platform/print/papier.h)
};

// The surface on printer `cPrinterObjectName` ("" for the default printer)
// with orientation `nOrientierung` (1 when left out) and the paper bin of
// `cSchacht` when that host variable is set; the size is that of the printable
// area in tenths of a millimetre, or in pixels with `lPix`. Without a known
// printer the paper is A4.
Zeichenflaeche PrinterPS(std::string_view cPrinterObjectName = "",
                         std::optional<int> nOrientierung = std::nullopt, bool lPix = false);

// The font directive: assigns `cWert1` to `cParnam1` and, when `cParnam2` and
// `cWert2` are both not empty, `cWert2` to `cParnam2`. Always true. Definition
// texts pass the run variables cFS and cFF by reference ("@cFS").
bool FNT_set(plat::rt::Value& cParnam1, const plat::rt::Value& cWert1, plat::rt::Value& cParnam2,
             const plat::rt::Value& cWert2);

}  // namespace docgen
