/*
 * Creates, copies and reads back table structures. erzeuge_tabelle refuses to replace a table that
 * anyone holds open, then writes the .dbf and, for memo fields, the .dbt in an order that keeps
 * the pair consistent. The other creators pass it a field list taken from an open table or read
 * from a structure table. Structure tables hold one field per record and split long character
 * lengths across FIELD_LEN and FIELD_DEC.
 */
#include "platform/tables/struktur.h"

#include <unistd.h>

#include <cmath>

#include "platform/process/uhr.h"
#include "platform/tables/datei_io.h"
#include "platform/tables/dbt_memo.h"
#include "platform/tables/sperren.h"

namespace plat::tables {
namespace {

// Stem plus .dbt, upper-cased when the extension starts with a capital: "FALL.DBF" gives
// "FALL.DBT", while in "a.b/fall" the dot comes before the last slash, so the result is
// "a.b/fall.dbt".
std::string memo_name(const std::string& dbf) {
  const auto schraeg = dbf.find_last_of('/');
  const auto punkt = dbf.find_last_of('.');
  const bool mit_endung =
      punkt != std::string::npos && (schraeg == std::string::npos || punkt > schraeg);
  const std::string stamm = mit_endung ? dbf.substr(0, punkt) : dbf;
  const bool gross =
      mit_endung && punkt + 1 < dbf.size() && dbf[punkt + 1] >= 'A' && dbf[punkt + 1] <= 'Z';
  return stamm + (gross ? ".DBT" : ".dbt");
}

std::string ohne_blanks(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

std::vector<FeldDef> struktur(const Tabelle& t) {
  std::vector<FeldDef> felder;
  for (int i = 1; i <= t.feld_anzahl(); ++i)
    felder.push_back({t.feld_name(i), t.feld_typ(i), t.feld_laenge(i), t.feld_dezimalen(i)});
  return felder;
}

void erzeuge_tabelle(const std::string& pfad, const std::vector<FeldDef>& felder) {
  const DbfKopf k = neuer_kopf(felder, process::heute(), pfad);
  // A table in use (here or in another process) is not replaced under its users.
  bool schreibbar = true;
  const int fd = io::oeffne(pfad, schreibbar);
  if (fd >= 0) {
    // The table counts as free only if both the exclusive flock and the exclusive byte lock at
    // kNutzung can be taken; a write lock needs a writable descriptor, so a read-only open checks
    // the flock alone.
    const bool frei = sperren::nutzung(fd, true) &&
                      (!schreibbar || sperren::versuche(fd, sperren::kNutzung, 1, true));
    ::close(fd);
    if (!frei)
      throw TabellenFehler("Die Tabelle " + pfad +
                           " ist in Gebrauch und lässt sich nicht ersetzen");
  }
  // Each file appears complete through a rename. Between the two renames the
  // pair must still fit: an old memo file is replaced after the new, empty
  // table (which points into no memo), a missing one is made before it.
  const std::string dbf = kopf_bytes(k) + static_cast<char>(kDateiEnde);
  const std::string dbt = memo_name(pfad);
  const bool memo_da = k.hat_memo() && ::access(dbt.c_str(), F_OK) == 0;
  if (k.hat_memo() && !memo_da) DbtMemo::erzeuge(dbt);
  io::schreibe_datei(pfad, dbf);
  if (memo_da) DbtMemo::erzeuge(dbt);
}

void erzeuge_wie(const Tabelle& t, const std::string& ziel) { erzeuge_tabelle(ziel, struktur(t)); }

void kopiere_struktur(const Tabelle& t, const std::string& ziel) {
  const auto felder = struktur(t);
  erzeuge_tabelle(ziel, {{"FIELD_NAME", 'C', 10, 0},
                         {"FIELD_TYPE", 'C', 1, 0},
                         {"FIELD_LEN", 'N', 3, 0},
                         {"FIELD_DEC", 'N', 3, 0}});
  auto s = oeffne_datei(ziel, "", true);
  for (const auto& f : felder) {
    // A character length above 255 is split: 300 stores 44 in FIELD_LEN and 1 in FIELD_DEC, and
    // lies_struktur joins them back.
    const bool lang = f.typ == 'C' && f.laenge > 255;
    s->anhaengen();
    s->schreibe(1, rt::Value(f.name));
    s->schreibe(2, rt::Value(std::string(1, f.typ)));
    s->schreibe(3, rt::Value(static_cast<double>(lang ? f.laenge % 256 : f.laenge)));
    s->schreibe(4, rt::Value(static_cast<double>(lang ? f.laenge / 256 : f.dezimalen)));
  }
  s->commit();
}

std::vector<FeldDef> lies_struktur(const std::string& struktur_pfad) {
  std::vector<FeldDef> felder;
  auto s = oeffne_datei(struktur_pfad);
  for (const char* n : {"FIELD_NAME", "FIELD_TYPE", "FIELD_LEN", "FIELD_DEC"})
    if (s->feld_pos(n) == 0)
      throw TabellenFehler("Die Strukturtabelle " + struktur_pfad + " hat kein Feld " + n);
  const auto ganz = [&](const char* feld) {
    const rt::Value v = s->lese(feld);
    const double n = v.ist_zahl() ? v.zahl() : 0;
    // Non-numeric values read as 0; values outside 0 to 65535 become -1.
    return n >= 0 && n <= 65535 ? static_cast<int>(std::lround(n)) : -1;
  };
  for (s->gehe_oben(); !s->eof(); s->skip()) {
    const std::string typ = ohne_blanks(s->lese("FIELD_TYPE").text());
    // A blank type becomes ' ' instead of indexing an empty string.
    FeldDef f{ohne_blanks(s->lese("FIELD_NAME").text()), typ.empty() ? ' ' : typ[0],
              ganz("FIELD_LEN"), ganz("FIELD_DEC")};
    // Reverses the split made by kopiere_struktur: FIELD_LEN 44 with FIELD_DEC 1 gives length 300
    // and no decimals; a lowercase c is accepted too.
    if ((f.typ == 'C' || f.typ == 'c') && f.dezimalen > 0 && f.laenge >= 0) {
      f.laenge += 256 * f.dezimalen;
      f.dezimalen = 0;
    }
    felder.push_back(f);
  }
  return felder;
}

void erzeuge_aus_struktur(const std::string& ziel, const std::string& struktur_pfad) {
  erzeuge_tabelle(ziel, lies_struktur(struktur_pfad));
}

Tabelle& erzeuge_aus_struktur_und_oeffne(const std::string& ziel, const std::string& struktur_pfad,
                                         const std::string& alias) {
  const auto felder = lies_struktur(struktur_pfad);
  (void)neuer_kopf(felder, {}, ziel);  // a bad description closes nothing
  const int bereich = gewaehlt();
  // Closed before erzeuge_tabelle, whose in-use check would otherwise refuse a target that this
  // area itself holds open.
  schliesse(bereich);  // the table open there may be the one replaced
  erzeuge_tabelle(ziel, felder);
  return oeffne(bereich, ziel, alias);
}

}  // namespace plat::tables
