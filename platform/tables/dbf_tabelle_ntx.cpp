// DbfTabelle with the host's NTX index: seeks and navigation walk the index
// file, each record reached is checked against the key the file holds for it,
// and writes that would leave the index stale are refused.
#include <algorithm>

#include "platform/tables/dbf_tabelle.h"
#include "platform/text/codepage.h"

namespace plat::tables {
namespace {

// A key for a message (UTF-8): program text, or the table's bytes.
std::string anzeige(std::string_view cp850) {
  return text::convert_lossy(std::string(cp850), text::CodePage::Cp850, text::CodePage::Utf8);
}
std::string anzeige(const Zeichensatz& zs, std::string_view bytes) {
  std::string s(bytes);
  zs.nach_850(s);  // a byte code page 850 lacks stays as it is
  return anzeige(s);
}

constexpr const char* kNurHauptprogramm = ", und diesen Index pflegt nur das Hauptprogramm";

}  // namespace

void DbfTabelle::setze_ntx(std::unique_ptr<NtxDatei> ntx, Schluessel key) {
  sichere();
  key_ = nullptr;
  idx_.clear();
  key_von_.assign(1, std::string());
  ntx_ = std::move(ntx);
  ntx_key_ = key;
  ntx_fehler_.clear();
  ntx_waechter_ = std::move(key);
  ntx_waechter_pfad_ = ntx_->pfad();
  ntx_laenge_ = ntx_->kopf().schluessel_laenge;
}

// A key as the index holds it: the table's bytes in its code page, padded
// with blanks to the key size. A longer text is cut (as the index was built)
// when `kuerzen`, else it can only match when the rest is blanks. nullopt when
// no key of the index can be equal to it (also for a character the table's
// code page lacks).
std::optional<std::string> DbfTabelle::ntx_bytes(std::string_view programmtext,
                                                 bool kuerzen) const {
  std::string k(programmtext);
  if (zs_.aus_850(k) != std::string::npos) return std::nullopt;
  if (k.size() > ntx_laenge_) {
    if (!kuerzen && k.find_first_not_of(' ', ntx_laenge_) != std::string::npos) return std::nullopt;
    k.resize(ntx_laenge_);
  }
  k.resize(ntx_laenge_, ' ');
  return k;
}

template <class F>
auto DbfTabelle::ntx_tun(F&& f) {
  if (!ntx_fehler_.empty()) throw ntx_fehler(ntx_fehler_);
  try {
    return f();
  } catch (const TabellenFehler& e) {
    if (e.art() == TabellenFehler::Art::Index) {
      ntx_fehler_ = e.utf8();
      setze_eof();
    }
    throw;
  }
}

void DbfTabelle::ntx_lade(long satz) {
  if (satz > anzahl_) pruefe_anzahl();
  if (satz > anzahl_)
    throw ntx_fehler("Der Index " + ntx_->pfad() + " nennt Satz " + std::to_string(satz) +
                     ", die Tabelle " + pfad_ + " hat nur " + std::to_string(anzahl_) + " Sätze");
  lade(satz);
  const std::string text = ntx_key_(*this);
  const auto soll = ntx_bytes(text, true);
  if (soll != ntx_->schluessel())
    throw ntx_fehler("Der Index " + ntx_->pfad() + " passt nicht zur Tabelle " + pfad_ + ": Satz " +
                     std::to_string(satz) + " hat den Schlüssel \"" + anzeige(text) +
                     "\", der Index führt ihn unter \"" + anzeige(zs_, ntx_->schluessel()) + "\"");
}

// From the index entry the cursor stands on, the first record in the
// direction given that is visible (not deleted, through the filter).
bool DbfTabelle::ntx_sichtbar_ab(bool vorwaerts) {
  for (long schritte = 0; ntx_->steht(); ++schritte) {
    if (schritte > anzahl_)
      throw ntx_fehler("Der Index " + ntx_->pfad() +
                       " ist beschädigt: er führt mehr Einträge, als " + pfad_ + " Sätze hat");
    ntx_lade(ntx_->satz());
    if (sichtbar()) return true;
    if (!(vorwaerts ? ntx_->naechster() : ntx_->vorheriger())) break;
  }
  return false;
}

// Puts the index cursor on the current record (after a move by record number).
void DbfTabelle::ntx_auf_satz() {
  if (ntx_->steht() && ntx_->satz() == recno_) return;
  const std::string text = ntx_key_(*this);
  const auto k = ntx_bytes(text, true);
  long schritte = 0;
  for (bool da = k && ntx_->suche_ab(*k); da && ntx_->schluessel() == *k && schritte <= anzahl_;
       da = ntx_->naechster(), ++schritte) {
    if (ntx_->satz() == recno_) return;
  }
  throw ntx_fehler("Der Index " + ntx_->pfad() + " passt nicht zur Tabelle " + pfad_ + ": Satz " +
                   std::to_string(recno_) + " mit dem Schlüssel \"" + anzeige(text) +
                   "\" fehlt darin");
}

void DbfTabelle::ntx_gehe_oben() {
  ntx_tun([this] {
    if (!(ntx_->erster() && ntx_sichtbar_ab(true))) setze_eof();
  });
}

void DbfTabelle::ntx_skip(long n) {
  ntx_tun([this, n] {
    const bool vom_ende = eof_;
    bof_ = false;
    if (n > 0) {
      if (vom_ende) return;
      ntx_auf_satz();
      for (long k = 0; k < n; ++k) {
        if (!(ntx_->naechster() && ntx_sichtbar_ab(true))) {
          setze_eof();
          return;
        }
      }
      return;
    }
    if (!vom_ende) ntx_auf_satz();
    for (long k = 0; k < -n; ++k) {
      const bool da = vom_ende && k == 0 ? ntx_->letzter() : ntx_->vorheriger();
      if (!(da && ntx_sichtbar_ab(false))) {
        gehe_oben();  // before the first record: stay on it and report bof
        bof_ = true;
        return;
      }
    }
  });
}

bool DbfTabelle::ntx_suche(std::string_view schluessel) {
  return ntx_tun([this, schluessel] {
    const auto k = ntx_bytes(schluessel, false);
    if (k) {
      long schritte = 0;
      for (bool da = ntx_->suche_ab(*k); da && ntx_->schluessel() == *k; da = ntx_->naechster()) {
        if (++schritte > anzahl_ + 1)
          throw ntx_fehler("Der Index " + ntx_->pfad() +
                           " ist beschädigt: er führt mehr Einträge, als " + pfad_ + " Sätze hat");
        ntx_lade(ntx_->satz());
        if (sichtbar()) return true;
      }
    }
    setze_eof();
    return false;
  });
}

// Refuses the change of the bytes at `von` of the current record to `neu`
// when it would change the record's key in the host's index.
void DbfTabelle::ntx_pruefe_aenderung(std::size_t von, std::string_view neu,
                                      const std::string& was) {
  const auto vorher = ntx_bytes(ntx_waechter_(*this), true);
  const std::string alt = puffer_.substr(von, neu.size());
  std::copy(neu.begin(), neu.end(), puffer_.begin() + static_cast<std::ptrdiff_t>(von));
  std::optional<std::string> nachher;
  try {
    nachher = ntx_bytes(ntx_waechter_(*this), true);
  } catch (...) {
    std::copy(alt.begin(), alt.end(), puffer_.begin() + static_cast<std::ptrdiff_t>(von));
    throw;
  }
  std::copy(alt.begin(), alt.end(), puffer_.begin() + static_cast<std::ptrdiff_t>(von));
  if (vorher != nachher)
    throw TabellenFehler(was + ": der Schlüssel im Index " + ntx_waechter_pfad_ +
                         " würde sich ändern" + kNurHauptprogramm);
}

// The same for a memo text, checked before any of it is written.
void DbfTabelle::ntx_pruefe_memo(int pos, const std::string& text) {
  const auto vorher = ntx_bytes(ntx_waechter_(*this), true);
  memo_vorschau_pos_ = pos;
  memo_vorschau_ = &text;
  std::optional<std::string> nachher;
  try {
    nachher = ntx_bytes(ntx_waechter_(*this), true);
  } catch (...) {
    memo_vorschau_ = nullptr;
    throw;
  }
  memo_vorschau_ = nullptr;
  if (vorher != nachher)
    throw TabellenFehler("Das Feld " + feld(pos).name + " der Tabelle " + pfad_ +
                         " wird nicht geändert: der Schlüssel im Index " + ntx_waechter_pfad_ +
                         " würde sich ändern" + kNurHauptprogramm);
}

void DbfTabelle::ntx_verweigere(const std::string& was) const {
  throw TabellenFehler(was + ": der Index " + ntx_waechter_pfad_ + " würde veralten" +
                       kNurHauptprogramm);
}

}  // namespace plat::tables
