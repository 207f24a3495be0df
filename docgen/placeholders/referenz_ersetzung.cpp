/*
 * The same pass-by-pass loop over the whole text, built on ersetze_platzhalter. Each pass reads
 * the placeholder at the first "$" inside lies_als_daten, flagged when that position came from a
 * re-read value. A refusal, a scan that ran away or a faulty expression each sends a report and
 * turns the placeholder into kFehlerText. A per-character depth vector and a budget bound how far
 * values holding "$" are re-read.
 */
#include "docgen/placeholders/referenz_ersetzung.h"

#include <algorithm>
#include <vector>

#include "docgen/placeholders/abtastung.h"
#include "docgen/placeholders/zerlegung.h"
#include "platform/runtime/variablen.h"

namespace docgen::placeholders {

std::optional<std::string> ersetze_durchlaufweise(std::string_view text,
                                                  std::size_t max_durchlaeufe) {
  plat::rt::Rahmen rahmen;
  rahmen.erzeuge("cVariable", std::string());
  // Counted as a scan, so that the replacements its expressions start are
  // nested ones with the same account of work as in the linear loop.
  Abtastlauf lauf;
  std::string s(text);
  // The depth of re-reading of every character: 0 for the template's own text.
  std::vector<int> tiefe(s.size(), 0);
  std::size_t budget = budget_fuer(text.size());
  bool gemeldet = false;
  bool durchgegangen_gemeldet = false;
  const Finder finde = [&s](std::string_view muster, std::size_t ab) { return s.find(muster, ab); };
  for (std::size_t durchlauf = 0;; ++durchlauf) {
    const std::size_t p = s.find('$');
    if (p == std::string::npos) return s;
    if (durchlauf >= max_durchlaeufe) return std::nullopt;
    if (lauf.aussen()) lauf.platzhalter_beginnt();
    Ersatz e;
    const std::optional<Verweigert> verweigert =
        lies_als_daten(tiefe[p] > 0, [&] { e = ersetze_platzhalter(s, p, finde); });
    std::string wert = std::move(e.text);
    if (verweigert) {
      const std::size_t zu = s.find(") ", p);
      // A refused placeholder is replaced at least through the ")" of the next ") ", or to the end
      // of the text when there is none. For example, with ") " at index 20 the replaced part runs
      // through index 20.
      e.bis = std::max(e.bis, zu == std::string::npos ? s.size() : zu + 1);
      melde_verweigert(e.fehler && !e.ausdruck.empty() ? e.ausdruck : s.substr(p, e.bis - p),
                       *verweigert, nullptr, 0);
      e.fehler = true;
    } else if (lauf.aussen() && Abtastlauf::durchgegangen()) {
      // Only the first runaway report of the call passes true as the fifth argument; later ones
      // pass false.
      melde_fehler(e.analysiert, Abtastlauf::grund(), nullptr, 0, !durchgegangen_gemeldet, true);
      durchgegangen_gemeldet = true;
      e.fehler = true;
    } else if (e.fehler) {
      melde_fehler(e.ausdruck, e.grund, nullptr, 0);
    }
    int neue_tiefe = 0;
    if (e.fehler) {
      wert = kFehlerText;
    } else if (wert.find('$') != std::string::npos) {
      if (tiefe[p] >= kMaxTiefe || wert.size() > budget) {
        if (!gemeldet) melde_fehler(e.analysiert, {}, nullptr, 0);
        gemeldet = true;
        wert = kFehlerText;
      } else {
        budget -= wert.size();
        neue_tiefe = tiefe[p] + 1;
      }
    }
    // e.bis can lie past the end of s, so it is clamped before the length is taken.
    const std::size_t laenge = std::min(e.bis, s.size()) - p;
    s.replace(p, laenge, wert);
    tiefe.erase(tiefe.begin() + static_cast<std::ptrdiff_t>(p),
                tiefe.begin() + static_cast<std::ptrdiff_t>(p + laenge));
    tiefe.insert(tiefe.begin() + static_cast<std::ptrdiff_t>(p), wert.size(), neue_tiefe);
  }
}

}  // namespace docgen::placeholders
