#include "docgen/drivers/inditext_index.h"

#include <algorithm>
#include <array>

#include "docgen/placeholders/texthilfen.h"
#include "platform/files/pfad.h"

namespace docgen::drivers {

namespace {

constexpr std::size_t kZeilenbreite = 200;

}  // namespace

std::vector<std::string> index_zeilen(std::string_view text) {
  std::vector<std::string> zeilen;
  std::size_t a = 0;
  while (a < text.size()) {
    std::size_t e = text.find_first_of("\r\n", a);
    if (e == std::string_view::npos) e = text.size();
    std::string_view zeile = text.substr(a, e - a);
    do {
      zeilen.emplace_back(rtrim(zeile.substr(0, kZeilenbreite)));
      zeile.remove_prefix(std::min(zeile.size(), kZeilenbreite));
    } while (!zeile.empty());
    // CR LF, LF or a lone CR end a line.
    a = e;
    if (a < text.size() && text[a] == '\r') ++a;
    if (a < text.size() && text[a] == '\n') ++a;
  }
  return zeilen;
}

IndexEintrag zerlege_zeile(std::string_view zeile, std::string_view cFAV) {
  std::vector<std::string_view> felder;
  std::size_t a = 0;
  for (std::size_t k; (k = zeile.find(',', a)) != std::string_view::npos; a = k + 1)
    felder.push_back(zeile.substr(a, k - a));
  if (a < zeile.size()) felder.push_back(zeile.substr(a));
  if (felder.empty()) felder.push_back("");

  IndexEintrag e;
  std::array<std::string*, 9> ziele = {&e.cFile,      &e.cFormular,  &e.cFont,
                                       &e.cFSize,     &e.cFormSeite, &e.cZeileCM,
                                       &e.cNotiz_Bez, &e.cMail_Adr,  &e.cMail_Betr};
  for (std::size_t i = 0; i < felder.size() && i < ziele.size(); ++i)
    *ziele[i] = std::string(felder[i]);
  e.cFile = std::string(cFAV) + e.cFile;
  e.cFormular = std::string(cFAV) + (felder.size() > 1 ? std::string(felder[1]) : "");
  return e;
}

std::optional<std::string> fuehrt_hinaus(const IndexEintrag& e) {
  for (const std::string* name : {&e.cFile, &e.cFormular}) {
    if (plat::files::verlaesst_ordner(*name)) return *name;
  }
  return std::nullopt;
}

ErsterPlatzhalter erster_platzhalter(std::string_view vorlage) {
  ErsterPlatzhalter r;
  const std::size_t p = vorlage.find('$');
  if (p == std::string_view::npos) return r;
  const std::size_t q = vorlage.find(") ", p);
  const std::size_t ende = q == std::string_view::npos ? vorlage.size() : q + 1;
  std::string v(vorlage.substr(p + 1, ende - p - 1));

  const std::size_t komma = v.find(',');
  if (komma != std::string::npos && v.size() > 5) {
    // The closing parenthesis is the last character; the walk moves from
    // comma to comma while more than twelve characters are left before it.
    const std::size_t zu = v.size() - 1;
    std::size_t pos = komma + 1;
    while (zu > pos && zu - pos > 12) {
      const std::size_t naechstes = v.find(',', pos);
      if (naechstes == std::string::npos || naechstes >= zu) break;
      pos = naechstes + 1;
    }
    const std::string liste = pos < zu ? v.substr(pos, zu - pos) : std::string();
    r.positionen =
        liste.empty() ? 0 : static_cast<int>(std::count(liste.begin(), liste.end(), ',')) + 1;
    v = pos >= 2 ? v.substr(1, pos - 2) : std::string();
  }
  r.cVariable = std::move(v);
  return r;
}

std::optional<Buero> buero_aus_stadttabelle(std::string_view cSystem, std::string_view orte) {
  struct Amt {
    const char* system;
    const char* stadt;
    const char* rufnummer;
  };
  // The offices in the order in which they are tried.
  static constexpr std::array<Amt, 6> kAemter = {{
      {"14", "Dortmund", "0231 / 72 59 40"},
      {"18", "Duisburg", "0203 / 39 48 27"},
      {"19", "Essen", "0201 / 24 71 63"},
      {"17", "Gelsenkirchen", "0209 / 15 82 90"},
      {"15", "Herne", "02323 / 91 64 30"},
      {"16", "Oberhausen", "0208 / 85 27 14"},
  }};
  for (const Amt& a : kAemter)
    if (rtrim(cSystem) == a.system || orte.find(a.stadt) != std::string_view::npos)
      return Buero{a.stadt, a.rufnummer};
  return std::nullopt;
}

}  // namespace docgen::drivers
