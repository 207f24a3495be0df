#include "docgen/placeholders/abtastung.h"

#include <algorithm>
#include <vector>

#include "docgen/placeholders/textlauf.h"
#include "platform/ui/benutzer.h"

namespace docgen::placeholders {

std::string abtasten(std::string_view text, std::initializer_list<std::string_view> muster,
                     Leser& leser) {
  constexpr auto npos = std::string_view::npos;
  std::string aus;
  aus.reserve(text.size());
  Rest rest(text);
  std::vector<Sucher> sucher{Sucher("$")};
  sucher.reserve(muster.size() + 1);
  for (const std::string_view m : muster) sucher.emplace_back(m);
  const Finder finde = [&](std::string_view m, std::size_t ab) {
    for (auto& s : sucher)
      if (s.muster() == m) return s.finde(rest.buf(), ab);
    return rest.buf().find(m, ab);
  };
  Tiefen tiefen;
  std::size_t budget = budget_fuer(text.size());
  bool gemeldet = false;

  for (;;) {
    const std::size_t p = sucher.front().finde(rest.buf(), rest.anf());
    if (p == npos) break;
    aus.append(rest.buf(), rest.anf(), p - rest.anf());
    const int tiefe = tiefen.an(p);

    Ausgang a = leser.lies(rest.buf(), p, finde);
    const bool liest_wieder = a.art == Ausgang::kWert && a.text.find('$') != npos;
    if (liest_wieder && (tiefe >= kMaxTiefe || a.text.size() > budget)) {
      // A value that keeps producing placeholders: stop reading it again.
      if (!gemeldet) plat::ui::benutzer().meldung("Fehler bei der Variablen:" + leser.fehlername());
      gemeldet = true;
      a.art = Ausgang::kFehler;
    }
    const std::size_t bis = std::min(a.bis, rest.ende());
    if (a.art != Ausgang::kWert) {
      // The whole placeholder goes: a part left behind would be read again
      // from its next "$", over and over.
      if (a.art == Ausgang::kFehler) aus += kFehlerText;
      rest.vor(bis);
      continue;
    }
    leser.angenommen(a.text);
    if (!liest_wieder) {
      aus += a.text;
      rest.vor(bis);
      continue;
    }
    // The value holds placeholders: it is read again from its start.
    budget -= a.text.size();
    std::size_t ende = bis;
    if (const std::size_t d = rest.ersetze_vorn(bis, a.text); d != 0) {
      for (auto& s : sucher) s.verschiebe(d);
      tiefen.verschiebe(d);
      ende += d;
    }
    for (auto& s : sucher) s.geschrieben(ende);
    tiefen.neu(ende, tiefe + 1);
  }
  aus.append(rest.buf(), rest.anf(), npos);
  return aus;
}

}  // namespace docgen::placeholders
