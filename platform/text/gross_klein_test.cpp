#include "platform/text/gross_klein.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>

#include "platform/text/codepage.h"

using namespace plat::text;

namespace {

std::string hex(std::string_view s) {
  static const char* z = "0123456789abcdef";
  std::string r;
  for (const unsigned char c : s) r += {z[c >> 4], z[c & 15]};
  return r;
}

std::string aus_hex(std::string_view h) {
  std::string r;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2)
    r += static_cast<char>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16));
  return r;
}

// The character of code page 850 for a UTF-8 text of one character, through
// iconv; nullopt when the code page lacks it or it is more than one character.
std::optional<unsigned char> ein_zeichen_850(const std::string& utf8) {
  try {
    const std::string c = utf8_to_cp850(utf8);
    if (c.size() == 1) return static_cast<unsigned char>(c[0]);
  } catch (const ConversionError&) {
  }
  return std::nullopt;
}

// Every byte decoded through iconv, then upper- and lower-cased by Python's
// Unicode case mapping: "upper lower" as hex UTF-8 for each byte in turn.
std::string unicode_ausgabe() {
  std::string befehl =
      "/usr/bin/python3 -c 'import sys\n"
      "for z in sys.argv[1:]:\n"
      "    c = bytes.fromhex(z).decode(\"utf-8\")\n"
      "    print(c.upper().encode().hex(), c.lower().encode().hex())'";
  for (int b = 0; b < 256; ++b)
    befehl += " " + hex(cp850_to_utf8(std::string(1, static_cast<char>(b))));
  befehl += " 2>&1";
  std::string aus;
  FILE* p = ::popen(befehl.c_str(), "r");
  if (!p) return "popen failed";
  std::array<char, 4096> puffer{};
  while (std::fgets(puffer.data(), static_cast<int>(puffer.size()), p)) aus += puffer.data();
  const int status = ::pclose(p);
  return status == 0 ? aus : aus + "\n(exit status " + std::to_string(status) + ")";
}

}  // namespace

// Every byte of the code page against iconv and Unicode: a letter maps onto
// its other case exactly when that case is one character of the code page
// whose own other case leads back (so ı, whose capital would be the I of i,
// stays, as do ß, ÿ, µ and ƒ, whose capitals the code page lacks).
TEST(GrossKlein850, EveryLetterHeldInBothCasesMapsBothWays) {
  const std::string ausgabe = unicode_ausgabe();
  std::array<std::pair<std::string, std::string>, 256> faelle;
  std::istringstream zeilen(ausgabe);
  for (auto& [gross, klein] : faelle) {
    std::string g, k;
    ASSERT_TRUE(zeilen >> g >> k) << ausgabe;
    gross = aus_hex(g);
    klein = aus_hex(k);
  }
  int paare = 0;
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    const auto soll_gross = ein_zeichen_850(faelle[b].first);
    const auto soll_klein = ein_zeichen_850(faelle[b].second);
    const bool gross_paar =
        soll_gross && *soll_gross != c && ein_zeichen_850(faelle[*soll_gross].second) == c;
    const bool klein_paar =
        soll_klein && *soll_klein != c && ein_zeichen_850(faelle[*soll_klein].first) == c;
    EXPECT_EQ(static_cast<unsigned char>(gross850(static_cast<char>(c))),
              gross_paar ? *soll_gross : c)
        << "upper case of byte " << b;
    EXPECT_EQ(static_cast<unsigned char>(klein850(static_cast<char>(c))),
              klein_paar ? *soll_klein : c)
        << "lower case of byte " << b;
    paare += gross_paar ? 1 : 0;
  }
  EXPECT_EQ(paare, 26 + 30);  // the ASCII letters and the accented pairs
}

TEST(GrossKlein850, TextsKeepTheirLengthAndLettersWithoutOtherCase) {
  const std::string text = utf8_to_cp850("àçðþ Straße ÿ ı µ ƒ Köln 12 é");
  EXPECT_EQ(cp850_to_utf8(gross850(text)), "ÀÇÐÞ STRAßE ÿ ı µ ƒ KÖLN 12 É");
  EXPECT_EQ(cp850_to_utf8(klein850(gross850(text))), "àçðþ straße ÿ ı µ ƒ köln 12 é");
  EXPECT_EQ(gross850(std::string_view()), "");
}
