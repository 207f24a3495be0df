// DateiStruktur: a table's structure as one line of text.
#include <algorithm>
#include <string>

#include "docgen/placeholders/texthilfen.h"
#include "docgen/tables/bereich_argument.h"
#include "docgen/tables/tabellenfunktionen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "platform/text/zahl.h"

namespace docgen {

namespace tb = plat::tables;

namespace {

// A number of width 2 padded to 4; numbers of three digits and more are
// written in full (padded to 4, never cut).
std::string zahl_feld(int n) {
  std::string s = plat::text::str(n, 2);
  if (s.find('*') != std::string::npos) s = std::to_string(n);
  return s.size() < 4 ? padr(s, 4) : s;
}

}  // namespace

std::string DateiStruktur(const plat::rt::Value& nA) {
  tb::BereichWahren wahren;
  const int bereich = bereich_argument(nA);
  const tb::Tabelle* t = tb::tabelle(bereich);
  if (!t) return "";
  tb::waehle(bereich);
  auto felder = tb::struktur(*t);
  std::sort(felder.begin(), felder.end(),
            [](const tb::FeldDef& a, const tb::FeldDef& b) { return a.name < b.name; });
  std::string text;
  for (const auto& f : felder)
    text += padr(f.name, 12) + ", " + padr(std::string(1, f.typ), 4) + ", " + zahl_feld(f.laenge) +
            ", " + zahl_feld(f.dezimalen) + ";     ";
  return text;
}

}  // namespace docgen
