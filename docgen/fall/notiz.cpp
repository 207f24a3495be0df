/*
 * Appends a dated note line to the memo of the case record unless the same line is already there.
 * notiz_eintragen checks the memo, locks with sperre_mit_geduld, reads and checks again, then
 * writes, commits and unlocks. A TabellenFehler at any step becomes a user message and
 * Schreibfehler. The line carries today's date, so the same label is noted again on a later day.
 */
#include "docgen/fall/notiz.h"

#include "docgen/fall/brief_adresse.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/tabellen_fehler.h"
#include "platform/ui/benutzer.h"

namespace docgen::fall {
namespace {

using plat::rt::Value;
namespace tb = plat::tables;

// A non-text value counts as an empty memo.
std::string notiz_von(const tb::Tabelle& t) {
  const Value v = t.lese("notiz");
  return v.ist_text() ? v.text() : std::string();
}

// Returns false once the clock has reached kNotizSperrWarten past the start with the lock still
// refused. Between tries it sleeps through the clock seam.
bool sperre_mit_geduld(tb::Tabelle& t) {
  auto& uhr = plat::process::uhr();
  const auto ende = uhr.jetzt() + kNotizSperrWarten;
  for (;;) {
    if (t.sperre()) return true;
    if (uhr.jetzt() >= ende) return false;
    uhr.schlafe(10);
  }
}

}  // namespace

std::string notiz_zeile(const std::string& cNotiz_Bez) {
  return cNotiz_Bez + ": " + plat::process::heute().dtoc() + ", " +
         BriefAdresse(Value(2), Value("A"));
}

NotizErgebnis notiz_eintragen(const std::string& cNotiz_Bez) {
  // A blank label returns before any table is touched.
  if (alltrim(cNotiz_Bez).empty()) return NotizErgebnis::OhneNotiz;
  tb::Tabelle* fall = tb::tabelle(1);
  // No table, a position at eof, or no notiz field all mean there is no case to note in.
  if (!fall || fall->eof() || fall->feld_pos("notiz") == 0) return NotizErgebnis::KeinFall;

  const std::string zeile = notiz_zeile(cNotiz_Bez);
  const std::string nl = plat::rt::variablen_text("CRLF", "\r\n");
  const auto nicht_eingetragen = [&](const tb::TabellenFehler& f) {
    plat::ui::benutzer().meldung("Die Notiz wurde nicht eingetragen:" + nl + f.what());
    return NotizErgebnis::Schreibfehler;
  };
  try {
    // A damaged memo pointer or a text the program cannot hold shows here.
    if (notiz_von(*fall).find(zeile) != std::string::npos) return NotizErgebnis::SchonDa;
  } catch (const tb::TabellenFehler& f) {
    return nicht_eingetragen(f);
  }
  if (!sperre_mit_geduld(*fall)) {
    plat::ui::benutzer().meldung("Der Auftrag wird gerade an einem anderen Platz bearbeitet." + nl +
                                 "Diese Notiz wurde nicht eingetragen:" + nl + zeile);
    return NotizErgebnis::Gesperrt;
  }
  // Taking the lock read the record afresh: another place may have noted it meanwhile.
  NotizErgebnis ergebnis = NotizErgebnis::SchonDa;
  try {
    const std::string notiz = notiz_von(*fall);
    if (notiz.find(zeile) == std::string::npos) {
      // An empty memo also gets the leading line break.
      fall->schreibe("notiz", Value(notiz + nl + zeile));
      // The commit comes before entsperre, so the change is on disk while the record is still
      // held.
      fall->commit();
      ergebnis = NotizErgebnis::Eingetragen;
    }
    fall->entsperre();
  } catch (const tb::TabellenFehler& f) {
    // The release is still attempted after a failure so the record is not left locked; its own
    // error is dropped so the first one is reported.
    try {
      fall->entsperre();
    } catch (const tb::TabellenFehler&) {  // NOLINT(bugprone-empty-catch): the first error is told
    }
    return nicht_eingetragen(f);
  }
  // SchonDa when the fresh read already held the line.
  return ergebnis;
}

}  // namespace docgen::fall
