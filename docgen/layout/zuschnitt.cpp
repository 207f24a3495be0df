/*
 * Splits a placeholder's parenthesised text into its expression and its position suffix, then
 * turns the suffix into numbers in tenths of a millimetre. zuschneiden first rules out texts whose
 * commas all belong to the expression. It then asks suffix_anfang where the suffix starts.
 * positionen converts the suffix and moves its last value, y, up by one line height.
 */
#include "docgen/layout/zuschnitt.h"

#include <cmath>

#include "docgen/placeholders/texthilfen.h"

namespace docgen::layout {
namespace {

bool hat(std::string_view s, std::string_view was) { return s.find(was) != std::string_view::npos; }

// Where the position suffix begins (1-based), for an expression that has one.
long suffix_anfang(std::string_view e, Variante variante) {
  const long len = static_cast<long>(e.size());
  const bool v1 = variante == Variante::k1;
  const auto pos = [](std::size_t p) { return static_cast<long>(p); };

  if (v1) {
    // A code block with a condition inside: the suffix follows the block.
    const long block = pos(at("{|", e));
    if (block > 0 && at("IIf(", e.substr(static_cast<std::size_t>(block))) > 0)
      return pos(rat(")},", e)) + 3;
    if (hat(e, "IIf(")) return pos(rat("),", e)) + 2;
    // A function call that begins beyond the first characters, closed before
    // the suffix.
    const auto klammer = e.find('(', 2);
    const long erste_klammer = klammer == std::string_view::npos ? 0 : pos(klammer) + 1;
    if (!hat(e, "{|") && erste_klammer > 5 && pos(rat("),", e)) < len - 5)
      return pos(rat("),", e)) + 2;
    if (hat(e, "('") && hat(e, "',")) return pos(at("',", e)) + 2;
  }
  const std::string_view block_anfang = v1 ? "{|" : "{||";
  const long zu = pos(at("}", e));
  if (hat(e, block_anfang) && zu < pos(rat(",", e))) {
    const auto komma = e.find(',', static_cast<std::size_t>(zu));
    return pos(komma) + 2;
  }
  // A ")" before the final one closes a call or quoted term; the suffix starts two past it, after
  // its comma.
  if (const long k = pos(rat(")", e.substr(0, e.size() - 1))); k > 0) return k + 2;
  // Otherwise the first comma ends the expression: in "(cName,250,1200)" it is character 7, so the
  // suffix starts at 8.
  return pos(at(",", e)) + 1;
}

}  // namespace

Zuschnitt zuschneiden(std::string_view e, Variante variante) {
  const long len = static_cast<long>(e.size());
  const bool block = hat(e, "{||");
  const std::string_view block_mit_ende = variante == Variante::k1 ? "{|" : "{||";
  const auto ohne_klammern = [&] {
    return Zuschnitt{std::string(e.substr(1, e.size() - 2)), "0,0"};
  };
  if (hat(e, block_mit_ende) && hat(e, "})")) return ohne_klammern();
  if (!hat(e, ",") || (block && at("}", e) > rat(",", e))) return ohne_klammern();
  if (hat(e, "')") && at(")", e) > rat(",", e)) return ohne_klammern();
  if (hat(e, "))") && static_cast<long>(at("))", e)) == len - 1) return ohne_klammern();

  const long anf = suffix_anfang(e, variante);
  // Character 1 is "(", and the comma before the suffix is dropped: anf 8 in "(cName,250,1200)"
  // gives "cName" and "250,1200", leaving out the final ")".
  return Zuschnitt{std::string(substr1(e, 2, anf - 3)), std::string(substr1(e, anf, len - anf))};
}

std::vector<double> positionen(std::string_view text, double zeile_mm) {
  std::vector<double> r;
  std::size_t a = 0;
  for (std::size_t k; (k = text.find(',', a)) != std::string_view::npos; a = k + 1)
    r.push_back(val(text.substr(a, k - a)));
  const std::string_view rest = text.substr(a);
  if (!rest.empty()) {
    const double y = val(rest);
    // With 5 mm lines, y 1200 becomes 1150, the top of the writing line; a y of 0 stays 0.
    r.push_back(y == 0 ? 0 : std::trunc(y - zeile_mm * 10));
  }
  return r;
}

}  // namespace docgen::layout
