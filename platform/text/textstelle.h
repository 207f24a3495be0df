// Places and characters in a text, named for a person: line and column
// instead of a byte offset, the character itself instead of its byte.
//
//   const auto s = textstelle(vorlage, fehler.position(), CodePage::Cp1252);
//   meldung("... in " + stelle_text(s) + " das Zeichen " +
//           zeichen_name(vorlage, fehler.position(), CodePage::Cp1252) + " ...");
//   // "... in Zeile 3, Spalte 12 das Zeichen Euro-Zeichen (U+20AC) ..."
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"

namespace plat::text {

// Line and column, both from 1. A line ends with LF (a CR before it belongs
// to the line end, a lone CR ends a line as well); a column counts
// characters, so a UTF-8 sequence is one.
struct Textstelle {
  std::size_t zeile = 1;
  std::size_t spalte = 1;
};

// Where byte `byte` of `text`, written in code page `cp`, stands.
Textstelle textstelle(std::string_view text, std::size_t byte, CodePage cp);

// "Zeile 3, Spalte 12" (program text).
std::string stelle_text(const Textstelle& s);

// The character that begins at byte `byte` of `text` (code page `cp`) named
// in program text (code page 850): the character itself in double quotes
// when code page 850 holds it ("\"ä\""); else its German name and code point
// ("Euro-Zeichen (U+20AC)"), or only the code point; a byte that is no
// character of `cp` as "Byte 0x81".
std::string zeichen_name(std::string_view text, std::size_t byte, CodePage cp);

}  // namespace plat::text
