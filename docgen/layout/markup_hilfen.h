// Helpers shared by the field markup of both variants.
#pragma once

#include <string>
#include <string_view>

#include "docgen/layout/markup.h"

namespace docgen::layout {

// The values every field's markup is built from.
struct Feldwerte {
  double x = 0, y = 0;
  std::string etf_size;      // `cETFSize`: field text size, the font size less 2 points
  std::string inp_zeile_cm;  // `cInpZeileCM`: height of an input box
  std::string top_cm;        // `cTopCM`: the box's top, on the lower edge of the writing line
  std::string left_cm;       // `cLeftCM`
};
Feldwerte feldwerte(const Lauf& lauf, const Feld& feld);

// A number right-aligned in `breite` characters with `dezimalen` decimals,
// without the leading blanks. A number too wide for that is written whole.
std::string breit(double n, int breite, int dezimalen);

// The text between the last occurrence of `anfang` (after it) and the last
// occurrence of `ende` in the container, replaced by what `neu` makes of it.
// Nothing happens when either is missing or they stand the other way round.
template <class F>
void ersetze_zwischen(Behaelter& b, Behaelter::Marke anfang, Behaelter::Marke ende, F&& neu) {
  const std::size_t a = b.letzte(anfang);
  const std::size_t e = b.letzte(ende);
  if (a == 0 || e == 0) return;
  const std::size_t von = a - 1 + Behaelter::muster(anfang).size();
  const std::size_t bis = e - 1;
  if (bis < von) return;
  b.ersetzen(von, bis - von, neu(std::string_view(b.text()).substr(von, bis - von)));
}

// The value of `v` in an attribute in double quotes: a double quote would end
// the attribute early and break the field, so it is written as "&quot;".
std::string attribut(std::string_view v);

// Padded with blanks to `n` characters on the left, or on both sides (the
// odd blank on the right); a longer text stays whole.
std::string links_auffuellen(std::string_view s, std::size_t n);
std::string mittig_auffuellen(std::string_view s, std::size_t n);

// The page directive and the field cases that both variants share.
void schaltflaeche_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld);
void textbereich_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld);
// The check box or radio button for `v`, or false when `v` is neither.
bool kaestchen_anfuegen(Lauf& lauf, const Feldwerte& w, std::string_view v,
                        bool radio_als_kaestchen);

// The number of blanks of face "Courier" at the field text size that fill a
// box of `breite_cm`.
std::size_t blanks_fuer(double breite_cm, const std::string& etf_size);

// The variant 01 field markup.
void feld_anfuegen_01(Lauf& lauf, const Feld& feld);

}  // namespace docgen::layout
