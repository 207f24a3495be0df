// The code page of a table's text, from the language-driver byte of its header
// (offset 29).
//
// One table in sprachtreiber.cpp lists the drivers that dBase, Clipper and
// FoxPro write. Text crosses the table's edge converted to and from code page
// 850, the program's own: each code page gets two byte maps, built once with
// glibc iconv, so that a field converts byte for byte and keeps its length.
// Byte 0 (no driver named) and the 850 drivers leave the bytes unchanged.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace plat::tables {

class Zeichensatz {
 public:
  // Code page 850: bytes cross unchanged.
  Zeichensatz() = default;

  // The code page that language byte `sprache` names in the table `pfad`.
  // Throws TabellenFehler naming the table and the byte when the byte is
  // unknown or names a multi-byte code page or one that cannot be converted.
  static Zeichensatz aus_sprachbyte(unsigned char sprache, const std::string& pfad);

  // The code page's number (850, 1252, 437 ...).
  int codepage() const;

  // Converts table bytes to code page 850 in place. Returns the position of
  // the first byte that code page 850 cannot hold (`s` is then unchanged),
  // else std::string::npos.
  std::size_t nach_850(std::string& s) const;
  // Converts code page 850 bytes to the table's code page in place; the same
  // return as nach_850 for a character the table's code page lacks.
  std::size_t aus_850(std::string& s) const;

 private:
  struct Tafeln;
  std::shared_ptr<const Tafeln> tafeln_;
};

}  // namespace plat::tables
