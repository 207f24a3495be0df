#include "docgen/placeholders/abtastung.h"

#include <algorithm>
#include <vector>

#include "docgen/placeholders/textlauf.h"
#include "platform/expr/fehler.h"
#include "platform/ui/benutzer.h"

namespace docgen::placeholders {
namespace {

// Scans running at once (any kind) and the account of the current
// placeholder of the outermost one.
int laufende_scans = 0;
std::size_t lesebudget = 0;
bool durchgegangen_ = false;

}  // namespace

bool Verschachtelung::zu_tief() const {
  if (tiefe_ <= kMaxVerschachtelung) return false;
  durchgegangen_ = true;
  return true;
}

Abtastlauf::Abtastlauf() : aussen_(laufende_scans == 0) {
  ++laufende_scans;
  if (aussen_) durchgegangen_ = false;
}

Abtastlauf::~Abtastlauf() {
  --laufende_scans;
  if (aussen_) durchgegangen_ = false;
}

void Abtastlauf::platzhalter_beginnt() {
  lesebudget = kLesebudget;
  durchgegangen_ = false;
}

bool Abtastlauf::darf_lesen() {
  if (durchgegangen_) return false;
  if (lesebudget == 0) {
    durchgegangen_ = true;
    return false;
  }
  --lesebudget;
  return true;
}

bool Abtastlauf::durchgegangen() { return durchgegangen_; }

std::string Abtastlauf::grund() {
  return "Der Platzhalter ruft die Ersetzung oder das Layout immer wieder auf sich selbst auf; "
         "abgebrochen.";
}

void melde_fehler(const std::string& ausdruck, const std::string& grund, Vorlage* vorlage,
                  std::size_t stelle, bool zeigen, bool grund_immer, Befundart art) {
  std::string text = "Fehler bei der Variablen:" + ausdruck;
  if (vorlage) {
    vorlage->befund(stelle, grund, art);
    if (!vorlage->meldungen) return;
    text += "\r\n" + vorlage->ort(stelle) + ": " + grund;
  } else if (grund_immer) {
    text += "\r\n" + grund;
  }
  if (zeigen) plat::ui::benutzer().meldung(text);
}

std::string abtasten(std::string_view text, std::initializer_list<std::string_view> muster,
                     Leser& leser, Vorlage* vorlage) {
  constexpr auto npos = std::string_view::npos;
  Abtastlauf lauf;
  // Only the outermost scan knows where its text stands in the template.
  if (!lauf.aussen()) vorlage = nullptr;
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
  std::size_t verschub = 0;  // added at the buffer's front so far
  bool gemeldet = false;
  bool durchgegangen_gemeldet = false;

  for (;;) {
    const std::size_t p = sucher.front().finde(rest.buf(), rest.anf());
    if (p == npos) break;
    if (!lauf.aussen() && !lauf.darf_lesen()) break;  // the rest stays as it is
    aus.append(rest.buf(), rest.anf(), p - rest.anf());
    const Tiefen::Stand stand = tiefen.an(p);
    const std::size_t ursprung = stand.ursprung != npos ? stand.ursprung : p - verschub;

    if (lauf.aussen()) lauf.platzhalter_beginnt();
    if (vorlage) vorlage->aktuell = ursprung;
    Ausgang a;
    try {
      a = leser.lies(rest.buf(), p, finde);
    } catch (const plat::expr::AuswertungAbbruch&) {
      // The check goes on past an error, which the error handling has shown
      // (and the check has noted); a run ends there.
      if (!vorlage || vorlage->meldungen) throw;
      const std::size_t zu = finde(") ", p);
      a = Ausgang{Ausgang::kFehler, zu == npos ? rest.ende() : zu + 1, {}, {}, {}};
    }
    if (vorlage) vorlage->aktuell = npos;
    if (!lauf.aussen() && Abtastlauf::durchgegangen()) {
      rest.vor(p);
      break;
    }
    if (lauf.aussen() && Abtastlauf::durchgegangen()) {
      // Nested scans ran away inside this placeholder: it counts as faulty,
      // said once per call.
      a.art = Ausgang::kFehler;
      a.ausdruck = leser.fehlername();
      melde_fehler(a.ausdruck, Abtastlauf::grund(), vorlage, ursprung, !durchgegangen_gemeldet,
                   true);
      durchgegangen_gemeldet = true;
    } else if (a.art == Ausgang::kFehler && !a.grund.empty()) {
      melde_fehler(a.ausdruck, a.grund, vorlage, ursprung, true, false, a.grundart);
    }

    const bool liest_wieder = a.art == Ausgang::kWert && a.text.find('$') != npos;
    if (liest_wieder && (stand.tiefe >= kMaxTiefe || a.text.size() > budget)) {
      // A value that keeps producing placeholders: stop reading it again.
      if (!gemeldet) {
        melde_fehler(leser.fehlername(),
                     "Der Wert erzeugt immer neue Platzhalter; er wird nicht weiter gelesen.",
                     vorlage, ursprung);
      }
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
      verschub += d;
      ende += d;
    }
    for (auto& s : sucher) s.geschrieben(ende);
    tiefen.neu(ende, {stand.tiefe + 1, ursprung});
  }
  aus.append(rest.buf(), rest.anf(), npos);
  return aus;
}

}  // namespace docgen::placeholders
