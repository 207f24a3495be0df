#include "platform/text/textstelle.h"

#include <gtest/gtest.h>

namespace plat::text {
namespace {

TEST(Textstelle, LinesEndWithLfCrLfOrCrAndColumnsCountCharacters) {
  struct Fall {
    std::string text;
    std::size_t byte;
    CodePage cp;
    std::string stelle;
  };
  const std::vector<Fall> faelle = {
      {"abc", 0, CodePage::Cp1252, "Zeile 1, Spalte 1"},
      {"abc", 2, CodePage::Cp1252, "Zeile 1, Spalte 3"},
      {"ab\r\ncd", 5, CodePage::Cp1252, "Zeile 2, Spalte 2"},
      {"ab\ncd\n\nx", 7, CodePage::Cp1252, "Zeile 4, Spalte 1"},
      {"ab\rcd", 3, CodePage::Cp1252, "Zeile 2, Spalte 1"},
      // Two-byte and three-byte characters are one column each.
      {"\xC3\xA4\xE2\x80\x93x\xE2\x82\xAC", 6, CodePage::Utf8, "Zeile 1, Spalte 4"},
      {"\xC3\xA4\r\n\xC3\xB6\xE2\x82\xAC", 6, CodePage::Utf8, "Zeile 2, Spalte 2"},
      // A single-byte code page counts bytes as characters.
      {"\xE4\xF6\x80", 2, CodePage::Cp1252, "Zeile 1, Spalte 3"},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(stelle_text(textstelle(f.text, f.byte, f.cp)), f.stelle) << f.text;
}

TEST(Textstelle, ACharacterIsNamedAsItselfOrByNameAndCodePoint) {
  struct Fall {
    std::string text;
    std::size_t byte;
    CodePage cp;
    std::string name;  // program text
  };
  const std::vector<Fall> faelle = {
      {"x\xE4", 1, CodePage::Cp1252, "\"\x84\""},  // ä: code page 850 holds it
      {"x\x80y", 1, CodePage::Cp1252, "Euro-Zeichen (U+20AC)"},
      {"\x96", 0, CodePage::Cp1252, "Gedankenstrich (U+2013)"},
      {"\x84", 0, CodePage::Cp1252, "Anf\x81hrungszeichen unten (U+201E)"},
      {"a\xE2\x82\xAC", 1, CodePage::Utf8, "Euro-Zeichen (U+20AC)"},
      {"\xE4\xB8\xAD", 0, CodePage::Utf8, "U+4E2D"},  // a character without a name here
      {"\xC4", 0, CodePage::Cp850, "\"\xC4\""},       // ─ of code page 850, for Windows-1252
      {"\x81", 0, CodePage::Cp1252, "Byte 0x81"},     // no character of Windows-1252
      {"\xFF", 0, CodePage::Utf8, "Byte 0xFF"},       // no UTF-8
  };
  for (const auto& f : faelle) EXPECT_EQ(zeichen_name(f.text, f.byte, f.cp), f.name) << f.text;
}

}  // namespace
}  // namespace plat::text
