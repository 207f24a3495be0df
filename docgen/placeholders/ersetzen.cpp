// The replacement loop. Each pass replaces the placeholder at the first "$" of
// the text by its value; a value that holds a "$" is read again in a later
// pass. Everything before the first "$" is final, so the loop keeps that part
// in the output and the rest in a buffer with room at its front: replacing a
// placeholder only rewrites the front of the rest. Searches ("first ') ' at
// or after p") remember their last answer as long as the text it rests on is
// unchanged, so that no part of the text is scanned more than a bounded number
// of times: the loop is linear in the text and the number of placeholders,
// with the same result as replacing pass by pass.
#include <algorithm>
#include <array>
#include <vector>

#include "docgen/placeholders/platzhalter.h"
#include "docgen/placeholders/textlauf.h"
#include "docgen/placeholders/zerlegung.h"
#include "platform/runtime/variablen.h"
#include "platform/ui/benutzer.h"

namespace docgen {
namespace {

constexpr auto npos = std::string_view::npos;

using platzhalter::kMaxTiefe;
using platzhalter::Rest;
using platzhalter::Sucher;
using platzhalter::Tiefen;
constexpr int kMaxVerschachtelung = 32;  // nested calls through evaluated expressions

int verschachtelung = 0;

struct Zaehler {
  Zaehler() { ++verschachtelung; }
  ~Zaehler() { --verschachtelung; }
  Zaehler(const Zaehler&) = delete;
  Zaehler& operator=(const Zaehler&) = delete;
};

}  // namespace

std::string VariFunkErsatz_1(std::string_view cString) {
  Zaehler zaehler;
  if (verschachtelung > kMaxVerschachtelung) return std::string(cString);

  plat::rt::Rahmen rahmen;
  rahmen.erzeuge("cVariable", std::string());

  std::string aus;
  aus.reserve(cString.size());
  Rest rest(cString);
  std::array<Sucher, 7> sucher{Sucher("$"),  Sucher(") "), Sucher("') "), Sucher("),"),
                               Sucher(", "), Sucher(" "),  Sucher(" \t")};
  const auto finde = [&](std::string_view muster, std::size_t ab) {
    for (auto& s : sucher)
      if (s.muster() == muster) return s.finde(rest.buf(), ab);
    return rest.buf().find(muster, ab);
  };
  const platzhalter::Finder finder = finde;
  Tiefen tiefen;
  std::size_t budget = platzhalter::budget_fuer(cString.size());
  bool gemeldet = false;

  for (;;) {
    const std::size_t p = finde("$", rest.anf());
    if (p == npos) break;
    aus.append(rest.buf(), rest.anf(), p - rest.anf());

    const platzhalter::Zerlegung z = platzhalter::zerlege(rest.buf(), p, finder);
    const std::size_t bis = std::min(p + z.laenge, rest.ende());
    const int tiefe = tiefen.an(p);

    plat::rt::setze_variable("cVariable", z.ausdruck);
    std::string wert = platzhalter::wert_text(z);

    if (wert.find('$') == std::string::npos) {
      aus += wert;
      rest.vor(bis);
      continue;
    }
    if (tiefe >= kMaxTiefe || wert.size() > budget) {
      // A value that keeps producing placeholders: stop reading it again.
      if (!gemeldet) plat::ui::benutzer().meldung("Fehler bei der Variablen:" + z.ausdruck);
      gemeldet = true;
      aus += platzhalter::kFehlerText;
      rest.vor(bis);
      continue;
    }
    budget -= wert.size();
    std::size_t ende = bis;
    if (const std::size_t d = rest.ersetze_vorn(bis, wert); d != 0) {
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

}  // namespace docgen
