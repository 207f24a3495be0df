// Upper and lower case of code page 850 text.
//
// Every letter that the code page holds in both cases maps onto its other
// case: the ASCII letters and the 30 accented pairs (ä/Ä, à/À, ç/Ç, ð/Ð, þ/Þ,
// ...). A letter whose other case the code page lacks stays as it is (ß, ÿ,
// ı, µ, ƒ), so that upper-casing a text never changes its length and two
// texts that differ only in case compare equal once both are mapped.
// Templates (UPPER, LOWER, the "!" picture), the document generator's
// comparisons and the command interpreter's words all use this one mapping.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace plat::text {

namespace intern {

struct Faelle {
  std::array<unsigned char, 256> gross{};
  std::array<unsigned char, 256> klein{};
};

// The accented letters of code page 850 that it holds in both cases: lower,
// upper.
constexpr unsigned char kPaare[][2] = {
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x83, 0xB6},  // â Â
    {0x84, 0x8E},  // ä Ä
    {0x85, 0xB7},  // à À
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x88, 0xD2},  // ê Ê
    {0x89, 0xD3},  // ë Ë
    {0x8A, 0xD4},  // è È
    {0x8B, 0xD8},  // ï Ï
    {0x8C, 0xD7},  // î Î
    {0x8D, 0xDE},  // ì Ì
    {0x91, 0x92},  // æ Æ
    {0x93, 0xE2},  // ô Ô
    {0x94, 0x99},  // ö Ö
    {0x95, 0xE3},  // ò Ò
    {0x96, 0xEA},  // û Û
    {0x97, 0xEB},  // ù Ù
    {0x9B, 0x9D},  // ø Ø
    {0xA0, 0xB5},  // á Á
    {0xA1, 0xD6},  // í Í
    {0xA2, 0xE0},  // ó Ó
    {0xA3, 0xE9},  // ú Ú
    {0xA4, 0xA5},  // ñ Ñ
    {0xC6, 0xC7},  // ã Ã
    {0xD0, 0xD1},  // ð Ð
    {0xE4, 0xE5},  // õ Õ
    {0xE7, 0xE8},  // þ Þ
    {0xEC, 0xED},  // ý Ý
};

constexpr Faelle bauen() {
  Faelle f;
  for (int c = 0; c < 256; ++c) {
    f.gross[c] = static_cast<unsigned char>(c);
    f.klein[c] = static_cast<unsigned char>(c);
  }
  for (int c = 'a'; c <= 'z'; ++c) {
    f.gross[c] = static_cast<unsigned char>(c - 'a' + 'A');
    f.klein[c - 'a' + 'A'] = static_cast<unsigned char>(c);
  }
  for (const auto& p : kPaare) {
    f.gross[p[0]] = p[1];
    f.klein[p[1]] = p[0];
  }
  return f;
}

inline constexpr Faelle kFaelle850 = bauen();

}  // namespace intern

constexpr char gross850(char c) {
  return static_cast<char>(intern::kFaelle850.gross[static_cast<unsigned char>(c)]);
}
constexpr char klein850(char c) {
  return static_cast<char>(intern::kFaelle850.klein[static_cast<unsigned char>(c)]);
}

std::string gross850(std::string_view s);
std::string klein850(std::string_view s);

}  // namespace plat::text
