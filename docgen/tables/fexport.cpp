// FExport: the current record as a one-record table of text fields.
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "docgen/placeholders/texthilfen.h"
#include "docgen/tables/bereich_argument.h"
#include "docgen/tables/dera_name.h"
#include "docgen/tables/tabellenfunktionen.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "platform/text/programmtext.h"
#include "platform/text/zahl.h"

namespace docgen {

using plat::rt::Value;
namespace tb = plat::tables;

namespace {

std::string host(const std::string& windows_pfad) {
  return plat::files::host_pfad(windows_pfad).string();
}

// Turns the structure of the source into that of the export: numbers become
// text of the same length, dates text of ten characters.
void nur_texte(const std::string& struktur_pfad, int bereich) {
  tb::Tabelle& fs = tb::oeffne(bereich, struktur_pfad, "FS", true);
  tb::EigeneTabelle schliessen(bereich);
  for (fs.gehe_oben(); !fs.eof(); fs.skip()) {
    const std::string typ(alltrim(fs.lese("FIELD_TYPE").text()));
    if (typ == "N") {
      fs.schreibe("FIELD_TYPE", Value("C"));
      fs.schreibe("FIELD_DEC", Value(0));
    } else if (typ == "D") {
      fs.schreibe("FIELD_TYPE", Value("C"));
      fs.schreibe("FIELD_LEN", Value(10));
    }
  }
  tb::schliesse(bereich);
}

// The export text of a C, N or D field's value.
std::string export_text(char typ, const Value& v) {
  switch (typ) {
    case 'C':
      return v.leer() ? "*" : v.text();
    case 'N': {
      const double n = v.zahl();
      if (n == 0) return "*";
      // Two decimals without padding; never asterisks for a number wider than
      // ten characters.
      if (n != std::trunc(n)) return plat::text::zahl_ohne_breite(n, 2);
      return plat::rt::zahl_text(v);
    }
    default:
      return v.datum().leer() ? "*" : v.datum().dtoc();
  }
}

// The export folder; creating it is synchronous here, so nothing to wait for.
void lege_ordner_an(const std::string& ordner) {
  if (!plat::files::ordner_existiert(ordner)) {
    if (plat::Erfolg e = plat::files::erstelle_ordner(ordner, true); !e)
      throw plat::rt::Laufzeitfehler(e.meldung());
  }
}

// The structure file of `alias` (its host path), made once from the source's
// structure with text fields only, in the free work area `frei`, and used
// unchanged afterwards.
std::string strukturdatei(const tb::Tabelle& quelle, const std::string& alias, int frei) {
  const std::string struktur_win = "C:\\DERA\\FExSTRU_" + alias + ".DBF";
  const std::string struktur = host(struktur_win);
  if (plat::files::datei_existiert(struktur_win)) return struktur;
  // Made under a name of its own and renamed when complete: a structure
  // file left half-made would be used unchanged by every later export.
  const std::string neu = struktur + "~";
  try {
    tb::kopiere_struktur(quelle, neu);
    plat::process::uhr().schlafe(10);
    nur_texte(neu, frei);
    std::error_code ec;
    std::filesystem::rename(neu, struktur, ec);
    if (ec)
      throw tb::TabellenFehler("Die Strukturdatei " + struktur +
                               " lässt sich nicht anlegen: " + ec.message());
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(neu, ec);
    throw;
  }
  return struktur;
}

// The export table `ziel`, made anew from the structure file in the work
// area `frei`, with the current record of `quelle` as its one record.
void exportiere(const tb::Tabelle& quelle, const std::string& ziel, const std::string& struktur,
                int frei) {
  tb::waehle(frei);
  {
    tb::erzeuge_aus_struktur_und_oeffne(ziel, struktur);
    tb::EigeneTabelle schliessen(frei);
    tb::schliesse(frei);
  }

  tb::Tabelle& fe = tb::oeffne(0, ziel, "fe", true);
  const int fe_bereich = tb::gewaehlt();
  tb::EigeneTabelle schliessen(fe_bereich);
  fe.anhaengen();
  for (int i = 1; i <= quelle.feld_anzahl(); ++i) {
    const char typ = quelle.feld_typ(i);
    if (typ != 'C' && typ != 'N' && typ != 'D') continue;  // memos are not even read
    // A field added to the source after the structure file was made has no
    // place in the export until that file is deleted.
    const int pos = fe.feld_pos(quelle.feld_name(i));
    if (pos != 0) fe.schreibe(pos, Value(export_text(typ, quelle.lese(i))));
  }
  fe.commit();
  tb::schliesse(fe_bereich);
}

}  // namespace

bool FExport(const Value& nAI, const Value& cFI) {
  tb::BereichWahren wahren;
  const int bereich = bereich_argument(nAI);
  const tb::Tabelle* quelle = tb::tabelle(bereich);
  if (!quelle)
    throw plat::rt::Laufzeitfehler("FExport: In Arbeitsbereich " + std::to_string(bereich) +
                                   plat::text::cp850(" ist keine Tabelle geöffnet"));
  std::string alias = cFI.ist_text() ? std::string(alltrim(cFI.text())) : std::string();
  if (alias.empty()) alias = gross850(quelle->alias());
  pruefe_dera_name("FExport", "Alias", alias);

  const std::string ordner = "C:\\DERA\\_DB";
  lege_ordner_an(ordner);
  const int frei = tb::freier_bereich();
  if (frei == 0) throw plat::rt::Laufzeitfehler("FExport: Kein Arbeitsbereich ist mehr frei");
  const std::string struktur = strukturdatei(*quelle, alias, frei);
  exportiere(*quelle, host(ordner + "\\FEx_" + alias + ".DBF"), struktur, frei);
  return true;
}

}  // namespace docgen
