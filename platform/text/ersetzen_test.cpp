#include "platform/text/ersetzen.h"

#include <gtest/gtest.h>

using plat::text::alle_ersetzt;

TEST(AlleErsetzt, ReplacesEveryOccurrenceFromTheFrontOnce) {
  struct Fall {
    const char* text;
    const char* was;
    const char* durch;
    const char* soll;
  };
  const Fall faelle[] = {
      {"Brief_*_*.html", "*", "12.12.2026", "Brief_12.12.2026_12.12.2026.html"},
      {"aaaa", "aa", "a", "aa"},   // not again inside what was replaced
      {"x*y", "*", "**", "x**y"},  // a replacement holding the pattern
      {"</B>a</B>", "</B>", "</B>  ", "</B>  a</B>  "},
      {"\r\n     Zeile\r\n     ", "\r\n     ", "\r\n", "\r\nZeile\r\n"},
      {"ohne", "*", "x", "ohne"},
      {"", "*", "x", ""},
      {"abc", "", "x", "abc"},  // an empty pattern replaces nothing
  };
  for (const Fall& f : faelle) EXPECT_EQ(alle_ersetzt(f.text, f.was, f.durch), f.soll) << f.text;
}
