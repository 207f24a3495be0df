// SwapDB: the current record of an open table copied into an external table.
#include <algorithm>
#include <string>
#include <vector>

#include "docgen/placeholders/texthilfen.h"
#include "docgen/tables/bereich_argument.h"
#include "docgen/tables/dera_name.h"
#include "docgen/tables/tabellenfunktionen.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/runtime/funktionen.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace docgen {

using plat::rt::Value;
namespace tb = plat::tables;

namespace {

// A value that is not text counts as the empty name.
std::string text_von(const Value& v) { return v.ist_text() ? v.text() : std::string(); }

// "C:\DERA\" + name, with ".DBF" when the name has no extension.
std::string tabellen_pfad(std::string name) {
  // An extension counts only when its dot comes after the last separator: "swap" becomes
  // C:\DERA\swap.DBF, and "A.B\X" has its dot before "\", so it becomes C:\DERA\A.B\X.DBF.
  const auto punkt = name.find_last_of('.');
  const auto trenner = name.find_last_of("\\/:");
  if (punkt == std::string::npos || (trenner != std::string::npos && punkt < trenner))
    name += ".DBF";
  return plat::files::host_pfad("C:\\DERA\\" + name).string();
}

}  // namespace

bool SwapDB(const Value& nAI, const Value& nAE, const Value& cFI, const Value& cFE,
            const Value& nAnz) {
  tb::BereichWahren wahren;
  // The default is one copy; a count of zero or less appends nothing, but the target is still
  // emptied below.
  const long anzahl = nAnz.ist_zahl() ? plat::rt::bindung::ganz(nAnz.zahl()) : 1;
  // Nil gives area 0 here, not the selected area that bereich_argument would give.
  const int quelle_nr = nAI.ist_nil() ? 0 : bereich_argument(nAI);
  tb::Tabelle* quelle = tb::tabelle(quelle_nr);
  const std::string fi = text_von(cFI);
  // The source is taken only if its alias equals the trimmed cFI in upper case; otherwise the user
  // gets a message and false, and nothing is written.
  if (!quelle || gross850(quelle->alias()) != gross850(alltrim(fi))) {
    plat::ui::benutzer().meldung(fi + plat::text::cp850(" ist nicht geöffnet in Area ") +
                                 (nAI.ist_zahl() ? zahl_standard(nAI) : als_text(nAI)));
    return false;
  }

  // A nil target, or a number outside 1 to 250, gives 0 and is refused.
  const int ziel_nr = nAE.ist_nil() ? 0 : bereich_argument(nAE);
  if (ziel_nr == 0)
    throw plat::rt::Laufzeitfehler("SwapDB: Arbeitsbereich " + als_text(nAE) + " gibt es nicht");
  // The target area's table is closed below: never the source itself.
  if (ziel_nr == quelle_nr)
    throw plat::rt::Laufzeitfehler("SwapDB: Ziel und Quelle sind beide Arbeitsbereich " +
                                   std::to_string(ziel_nr));
  const std::string fe(alltrim(text_von(cFE)));
  if (fe.empty()) throw plat::rt::Laufzeitfehler("SwapDB: Der Name der Zieltabelle fehlt");
  pruefe_dera_name("SwapDB", "Zieltabelle", fe);
  const std::string pfad = tabellen_pfad(fe);

  // The alias is compared with the target name exactly as given, so "SWAP.DBF" does not match the
  // alias SWAP.
  if (const tb::Tabelle* da = tb::tabelle(ziel_nr); da && gross850(da->alias()) == gross850(fe))
    tb::schliesse(ziel_nr);
  // Only an empty area has the file made anew with the source's structure; when the area holds
  // another table, the existing file is opened as it is.
  if (!tb::tabelle(ziel_nr)) {
    tb::erzeuge_wie(*quelle, pfad);
    plat::process::uhr().schlafe(100);
  }
  tb::Tabelle& ziel = tb::oeffne(ziel_nr, pfad, "", true);
  tb::EigeneTabelle schliessen(ziel_nr);

  // The source values are read once, so every appended record gets the same values.
  std::vector<Value> werte;
  for (int i = 1; i <= quelle->feld_anzahl(); ++i) werte.push_back(quelle->lese(i));

  tb::waehle(ziel_nr);
  ziel.zap();
  // Fields are matched by position up to the shorter structure: with a two-field target, only the
  // source's first two values are written.
  const int felder = std::min(static_cast<int>(werte.size()), ziel.feld_anzahl());
  for (long k = 0; k < anzahl; ++k) {
    ziel.anhaengen();
    for (int i = 1; i <= felder; ++i) ziel.schreibe(i, werte[static_cast<std::size_t>(i - 1)]);
  }
  // The target area is left empty; BereichWahren restores the caller's selection.
  tb::schliesse(ziel_nr);
  return true;
}

}  // namespace docgen
