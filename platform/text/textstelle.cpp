/*
 * Turns a byte offset into a line, a column and a readable name for the character there.
 * textstelle walks the text up to the offset, ending lines at LF or at a lone CR, and in UTF-8
 * steps a whole sequence per column. zeichen_name converts the character at the offset to UTF-8
 * and returns it quoted if code page 850 holds it. Otherwise it returns the code point, with a
 * German name when name_von knows one, or the raw byte if the character is invalid.
 */
#include "platform/text/textstelle.h"

#include <cstdio>

#include "platform/text/programmtext.h"

namespace plat::text {
namespace {

// Length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
std::size_t utf8_laenge(unsigned char b) {
  // Lead bytes F0 to F7 start 4 bytes; F8 to FF are counted as stray single bytes.
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  // C0 to DF start 2 bytes; continuation bytes 80 to BF fall through to 1.
  if (b >= 0xC0) return 2;
  return 1;
}

// German names (in UTF-8) of the characters that Windows-1252 holds and code
// page 850 lacks, and of a few more that turn up in texts copied from elsewhere.
const char* name_von(char32_t c) {
  switch (c) {
    case 0x20AC:
      return "Euro-Zeichen";
    case 0x201A:
      return "einfaches Anführungszeichen unten";
    case 0x201E:
      return "Anführungszeichen unten";
    case 0x2026:
      return "Auslassungspunkte";
    case 0x2020:
      return "Kreuz";
    case 0x2021:
      return "Doppelkreuz";
    case 0x02C6:
      return "Zirkumflex";
    case 0x2030:
      return "Promillezeichen";
    case 0x0160:
      return "S mit Hatschek";
    case 0x2039:
      return "einfaches Anführungszeichen links";
    case 0x0152:
      return "OE-Ligatur";
    case 0x017D:
      return "Z mit Hatschek";
    case 0x2018:
      return "einfaches Anführungszeichen oben";
    case 0x2019:
      return "Apostroph (einfaches Anführungszeichen rechts)";
    case 0x201C:
      return "Anführungszeichen oben";
    case 0x201D:
      return "Anführungszeichen rechts";
    case 0x2022:
      return "Aufzählungspunkt";
    case 0x2013:
      return "Gedankenstrich";
    case 0x2014:
      return "langer Gedankenstrich";
    case 0x02DC:
      return "Tilde";
    case 0x2122:
      return "Markenzeichen";
    case 0x0161:
      return "s mit Hatschek";
    case 0x203A:
      return "einfaches Anführungszeichen rechts";
    case 0x0153:
      return "oe-Ligatur";
    case 0x017E:
      return "z mit Hatschek";
    case 0x0178:
      return "Y mit Trema";
    case 0x200B:
      return "Leerraum ohne Breite";
    case 0xFEFF:
      return "Bytereihenfolge-Marke";
    default:
      return nullptr;
  }
}

char32_t code_von(std::string_view utf8) {
  const auto b = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() == 1) return b;
  // The mask keeps the lead byte's payload bits. For E2 82 AC: E2 & 0x0F = 2, then (2<<6)|0x02 =
  // 0x82, then (0x82<<6)|0x2C = 0x20AC.
  char32_t c = b & (0xFF >> (utf8.size() + 1));
  for (std::size_t k = 1; k < utf8.size(); ++k)
    c = (c << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
  return c;
}

std::string hex(unsigned wert, int stellen) {
  char b[16];
  // Pads with zeros to at least `stellen` upper-case hex digits.
  std::snprintf(b, sizeof b, "%0*X", stellen, wert);
  return b;
}

}  // namespace

Textstelle textstelle(std::string_view text, std::size_t byte, CodePage cp) {
  Textstelle s;
  // An offset past the end is clamped, so it gives the position at the text's end.
  const std::size_t ende = byte < text.size() ? byte : text.size();
  for (std::size_t i = 0; i < ende;) {
    const char c = text[i];
    // A CR followed by LF does not end the line; the LF after it does.
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++s.zeile;
      s.spalte = 1;
      ++i;
      continue;
    }
    // The CR of a CR LF is not counted as a column.
    if (c != '\r') ++s.spalte;
    i += cp == CodePage::Utf8 ? utf8_laenge(static_cast<unsigned char>(c)) : 1;
  }
  return s;
}

std::string stelle_text(const Textstelle& s) {
  return "Zeile " + std::to_string(s.zeile) + ", Spalte " + std::to_string(s.spalte);
}

std::string zeichen_name(std::string_view text, std::size_t byte, CodePage cp) {
  if (byte >= text.size()) return "(Textende)";
  const auto b = static_cast<unsigned char>(text[byte]);
  std::size_t n = cp == CodePage::Utf8 ? utf8_laenge(b) : 1;
  // A sequence cut off by the text's end is taken as one byte, which then fails to convert and is
  // named as a byte.
  if (byte + n > text.size()) n = 1;
  const std::string_view zeichen = text.substr(byte, n);
  std::string utf8;
  try {
    utf8 = cp == CodePage::Utf8 ? std::string(zeichen) : convert(zeichen, cp, CodePage::Utf8);
    // Converting UTF-8 to UTF-8 checks it is valid, and an invalid sequence throws
    // ConversionError.
    convert(utf8, CodePage::Utf8, CodePage::Utf8);  // a valid character at all?
  } catch (const ConversionError&) {
    return "Byte 0x" + hex(b, 2);
  }
  try {
    const std::string im_programm = convert(utf8, CodePage::Utf8, CodePage::Cp850);
    // Control bytes fall through to the code point even when code page 850 holds them. Any UTF-8
    // lead byte is at least 0xC0, so it passes this check.
    if (b >= 0x20 && b != 0x7F) return "\"" + im_programm + "\"";
  } catch (const ConversionError&) {
  }
  // Reached for characters that code page 850 lacks and for control characters.
  const char32_t c = code_von(utf8);
  const std::string code = "U+" + hex(static_cast<unsigned>(c), 4);
  if (const char* name = name_von(c)) return cp850(name) + " (" + code + ")";
  return code;
}

}  // namespace plat::text
