#include "docgen/placeholders/abtastung.h"

#include <algorithm>
#include <vector>

#include "docgen/placeholders/textlauf.h"
#include "platform/expr/fehler.h"
#include "platform/runtime/value.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/programmtext.h"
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

namespace {

// "Fall 1001": the case work area 1 stands on, for the error log.
std::string fall_text() {
  const plat::tables::Tabelle* t = plat::tables::tabelle(1);
  if (!t || t->feld_pos("auftrnr") == 0) return "Fall ?";
  try {
    return "Fall " + plat::rt::als_text(t->lese("auftrnr"));
  } catch (const std::exception&) {
    return "Fall ?";
  }
}

}  // namespace

void melde_verweigert(const std::string& ausdruck, const Verweigert& v, Vorlage* vorlage,
                      std::size_t stelle) {
  plat::expr::protokolliere(fall_text() +
                            plat::text::cp850(": Platzhalter aus Falldaten nicht ausgeführt, ") +
                            v.funktion + " schreibt: " + ausdruck);
  if (vorlage) vorlage->verweigert.push_back(stelle);
  melde_fehler(ausdruck, v.grund, vorlage, stelle, true, true);
}

namespace {

constexpr auto npos = std::string_view::npos;

// One scan of a text: its placeholders are read one by one from the left,
// and a value that holds placeholders is put in place of its placeholder and
// read again from its start.
class Abtastung {
 public:
  Abtastung(std::string_view text, std::initializer_list<std::string_view> muster, Leser& leser,
            Vorlage* vorlage, bool daten)
      // Only the outermost scan knows where its text stands in the template.
      : leser_(leser),
        vorlage_(lauf_.aussen() ? vorlage : nullptr),
        rest_(text),
        budget_(budget_fuer(text.size())),
        daten_(daten) {
    aus_.reserve(text.size());
    sucher_.reserve(muster.size() + 1);
    for (const std::string_view m : muster) sucher_.emplace_back(m);
  }
  Abtastung(const Abtastung&) = delete;
  Abtastung& operator=(const Abtastung&) = delete;

  std::string laufe() {
    for (;;) {
      const std::size_t p = sucher_.front().finde(rest_.buf(), rest_.anf());
      if (p == npos) break;
      if (!lauf_.aussen() && !lauf_.darf_lesen()) break;  // the rest stays as it is
      aus_.append(rest_.buf(), rest_.anf(), p - rest_.anf());
      const Tiefen::Stand stand = tiefen_.an(p);
      const std::size_t ursprung = stand.ursprung != npos ? stand.ursprung : p - verschub_;

      std::optional<Verweigert> verweigert;
      Ausgang a = lies(p, ursprung, daten_ || stand.tiefe > 0, verweigert);
      if (!lauf_.aussen() && Abtastlauf::durchgegangen()) {
        rest_.vor(p);
        break;
      }
      if (verweigert)
        weise_ab(a, p, ursprung, *verweigert);
      else
        melde(a, ursprung);
      const bool liest_wieder = a.art == Ausgang::kWert && a.text.find('$') != npos;
      if (liest_wieder && (stand.tiefe >= kMaxTiefe || a.text.size() > budget_))
        endlos(a, ursprung);
      const std::size_t bis = std::min(a.bis, rest_.ende());
      if (a.art != Ausgang::kWert) {
        // The whole placeholder goes: a part left behind would be read again
        // from its next "$", over and over.
        if (a.art == Ausgang::kFehler) aus_ += kFehlerText;
        rest_.vor(bis);
        continue;
      }
      leser_.angenommen(a.text);
      if (!liest_wieder) {
        aus_ += a.text;
        rest_.vor(bis);
        continue;
      }
      lies_wieder(a.text, bis, stand, ursprung);
    }
    aus_.append(rest_.buf(), rest_.anf(), npos);
    return std::move(aus_);
  }

 private:
  // The placeholder at `p`, read by the reader; its place in the template is
  // `ursprung`. A placeholder `aus_daten` (out of a value, or in a text that
  // is data) is read under the write guard; what it was refused lands in
  // `verweigert`.
  Ausgang lies(std::size_t p, std::size_t ursprung, bool aus_daten,
               std::optional<Verweigert>& verweigert) {
    if (lauf_.aussen()) lauf_.platzhalter_beginnt();
    if (vorlage_) vorlage_->aktuell = ursprung;
    Ausgang a;
    try {
      verweigert = lies_als_daten(aus_daten, [&] { a = leser_.lies(rest_.buf(), p, finde_); });
    } catch (const plat::expr::AuswertungAbbruch&) {
      // The check goes on past an error, which the error handling has shown
      // (and the check has noted); a run ends there.
      if (!vorlage_ || vorlage_->meldungen) throw;
      const std::size_t zu = finde_(") ", p);
      a = Ausgang{Ausgang::kFehler, zu == npos ? rest_.ende() : zu + 1, {}, {}, {}};
    }
    if (vorlage_) vorlage_->aktuell = npos;
    return a;
  }

  // A placeholder out of data that would write: faulty, said and logged.
  void weise_ab(Ausgang& a, std::size_t p, std::size_t ursprung, const Verweigert& v) {
    const std::size_t zu = finde_(") ", p);
    const std::size_t bis = std::max(a.bis, zu == npos ? rest_.ende() : zu + 1);
    std::string name = a.art == Ausgang::kFehler && !a.ausdruck.empty()
                           ? a.ausdruck
                           : rest_.buf().substr(p, std::min(bis, rest_.ende()) - p);
    melde_verweigert(name, v, vorlage_, ursprung);
    a = Ausgang{Ausgang::kFehler, bis, {}, std::move(name), {}};
  }

  // Says what is wrong with the placeholder just read.
  void melde(Ausgang& a, std::size_t ursprung) {
    if (lauf_.aussen() && Abtastlauf::durchgegangen()) {
      // Nested scans ran away inside this placeholder: it counts as faulty,
      // said once per call.
      a.art = Ausgang::kFehler;
      a.ausdruck = leser_.fehlername();
      melde_fehler(a.ausdruck, Abtastlauf::grund(), vorlage_, ursprung, !durchgegangen_gemeldet_,
                   true);
      durchgegangen_gemeldet_ = true;
    } else if (a.art == Ausgang::kFehler && !a.grund.empty()) {
      melde_fehler(a.ausdruck, a.grund, vorlage_, ursprung, true, false, a.grundart);
    }
  }

  // A value that keeps producing placeholders: stop reading it again.
  void endlos(Ausgang& a, std::size_t ursprung) {
    if (!endlos_gemeldet_) {
      melde_fehler(leser_.fehlername(),
                   "Der Wert erzeugt immer neue Platzhalter; er wird nicht weiter gelesen.",
                   vorlage_, ursprung);
    }
    endlos_gemeldet_ = true;
    a.art = Ausgang::kFehler;
  }

  // The value holds placeholders: it takes the place of its placeholder (up
  // to `bis`) and is read again from its start, one level deeper.
  void lies_wieder(const std::string& wert, std::size_t bis, const Tiefen::Stand& stand,
                   std::size_t ursprung) {
    budget_ -= wert.size();
    std::size_t ende = bis;
    if (const std::size_t d = rest_.ersetze_vorn(bis, wert); d != 0) {
      for (auto& s : sucher_) s.verschiebe(d);
      tiefen_.verschiebe(d);
      verschub_ += d;
      ende += d;
    }
    for (auto& s : sucher_) s.geschrieben(ende);
    tiefen_.neu(ende, {stand.tiefe + 1, ursprung});
  }

  std::size_t finde(std::string_view m, std::size_t ab) {
    for (auto& s : sucher_)
      if (s.muster() == m) return s.finde(rest_.buf(), ab);
    return rest_.buf().find(m, ab);
  }

  Abtastlauf lauf_;
  Leser& leser_;
  Vorlage* vorlage_;
  std::string aus_;
  Rest rest_;
  std::vector<Sucher> sucher_{Sucher("$")};
  const Finder finde_ = [this](std::string_view m, std::size_t ab) { return finde(m, ab); };
  Tiefen tiefen_;
  std::size_t budget_;
  std::size_t verschub_ = 0;  // added at the buffer's front so far
  bool endlos_gemeldet_ = false;
  bool durchgegangen_gemeldet_ = false;
  bool daten_;
};

}  // namespace

std::string abtasten(std::string_view text, std::initializer_list<std::string_view> muster,
                     Leser& leser, Vorlage* vorlage, bool daten) {
  return Abtastung(text, muster, leser, vorlage, daten).laufe();
}

}  // namespace docgen::placeholders
