/*
 * Implements the platform-style text helpers: blank trimming, 1-based searches and substrings,
 * right padding and the leading number of a text. It also looks up tables by work area and reads
 * fields of a table's current record. fall_text reads through feldwert on work area 1, and
 * tabelle_von on a value falls back to the name lookup for texts.
 */
#include "docgen/placeholders/texthilfen.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/text/zahl.h"

namespace docgen {

std::string_view ltrim(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  return a == std::string_view::npos ? std::string_view() : s.substr(a);
}

std::string_view rtrim(std::string_view s) {
  const auto e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

std::string_view alltrim(std::string_view s) { return ltrim(rtrim(s)); }

std::size_t at(std::string_view was, std::string_view in) {
  const auto k = in.find(was);
  // The result is shifted by one so that 0 means not found: at("b", "abc") is 2.
  return k == std::string_view::npos ? 0 : k + 1;
}

std::size_t rat(std::string_view was, std::string_view in) {
  const auto k = in.rfind(was);
  return k == std::string_view::npos ? 0 : k + 1;
}

std::string_view substr1(std::string_view s, long von, long laenge) {
  if (von < 1 || laenge < 1 || static_cast<std::size_t>(von) > s.size()) return {};
  // substr1("abc", 2, 5) gives "bc", since substr clamps the length at the end of the text.
  return s.substr(static_cast<std::size_t>(von - 1), static_cast<std::size_t>(laenge));
}

std::string padr(std::string_view s, std::size_t n, char fuell) {
  std::string r(s.substr(0, n));
  // r is never longer than n, so the count cannot wrap: padr("ab", 4) is "ab  " and padr("abcdef",
  // 3) is "abc".
  r.append(n - r.size(), fuell);
  return r;
}

double val(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string zahl;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) zahl += s[i++];
  bool ziffern = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    zahl += s[i++];
    ziffern = true;
  }
  if (i < s.size() && s[i] == '.') {
    zahl += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      zahl += s[i++];
      ziffern = true;
    }
  }
  // Only the characters collected above reach strtod: " -.5x" gives -0.5, "1e5" gives 1, and "-"
  // or "." alone gives 0.
  if (!ziffern) return 0;
  return std::strtod(zahl.c_str(), nullptr);
}

double als_zahl(const plat::rt::Value& v) {
  if (v.ist_zahl()) return v.zahl();
  if (v.ist_text()) return val(v.text());
  return 0;
}

}  // namespace docgen

#include "platform/tables/arbeitsbereiche.h"

namespace docgen {

plat::tables::Tabelle* tabelle_von(std::string_view name) {
  const int b = plat::tables::bereich_von(name);
  return b > 0 ? plat::tables::tabelle(b) : nullptr;
}

plat::tables::Tabelle* tabelle_von(const plat::rt::Value& v) {
  if (v.ist_zahl()) {
    const double n = v.zahl();
    // Numbers from 1 to 250 name a work area directly, with the fraction dropped (2.7 is area 2);
    // other numbers give null.
    return n >= 1 && n <= 250 ? plat::tables::tabelle(static_cast<int>(n)) : nullptr;
  }
  return v.ist_text() ? tabelle_von(std::string_view(v.text())) : nullptr;
}

std::optional<plat::rt::Value> feldwert(int bereich, std::string_view feld) {
  const plat::tables::Tabelle* t = plat::tables::tabelle(bereich);
  if (!t) return std::nullopt;
  const int pos = t->feld_pos(feld);
  if (pos == 0) return std::nullopt;
  return t->lese(pos);
}

std::string fall_text(std::string_view feld) {
  const auto v = feldwert(1, feld);
  if (!v) return {};
  return std::string(alltrim(v->ist_text() ? v->text() : als_text(*v)));
}

}  // namespace docgen
