// FormSize, PrinterPS and FNT_set.
#include "docgen/layout/masse.h"

#include <cmath>

#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/print/bildgroesse.h"
#include "platform/print/papier.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"

namespace docgen {

Seitengroesse FormSize(std::string_view cFormular) {
  Seitengroesse g{"21cm", "29.7cm"};
  // The data folder text is joined to the name as it stands, so it must end with a separator.
  const std::string pfad = plat::rt::variablen_text("cDatver") + std::string(cFormular);
  const bool png =
      cFormular.size() >= 4 && gross850(cFormular.substr(cFormular.size() - 4)) == ".PNG";
  if (!png || !plat::files::datei_existiert(pfad)) return g;
  const auto bild = plat::print::bildgroesse(plat::files::host_pfad(pfad));
  if (!bild) return g;  // not readable as an image: as if there were none
  // Each side is "21cm" only when it is strictly shorter than the other.
  g.breite = bild->breite < bild->hoehe ? "21cm" : "29.7cm";
  g.hoehe = bild->hoehe < bild->breite ? "21cm" : "29.7cm";
  return g;
}

Zeichenflaeche PrinterPS(std::string_view cPrinterObjectName, std::optional<int> nOrientierung,
                         bool lPix) {
  namespace tx = plat::text;
  Zeichenflaeche z;
  z.orientierung = nOrientierung.value_or(1);
  z.pixel = lPix;
  // An unset or empty cSchacht leaves the bin at 0.
  if (const plat::rt::Value* schacht = plat::rt::finde_variable("cSchacht");
      schacht && !schacht->leer())
    z.schacht = static_cast<int>(als_zahl(*schacht));

  // The name goes to the platform in UTF-8 and the printer's name comes back in code page 850;
  // characters without a counterpart are lost.
  const plat::print::Papier p = plat::print::papier(
      tx::convert_lossy(cPrinterObjectName, tx::CodePage::Cp850, tx::CodePage::Utf8),
      z.orientierung);
  z.drucker = tx::convert_lossy(p.drucker, tx::CodePage::Utf8, tx::CodePage::Cp850);
  z.papier = p.werte;
  if (lPix) {
    // With lPix the paper entries 6 and 7 are taken as they are; otherwise width and height are
    // the differences of entries 4 and 2 and of 5 and 3.
    z.breite = p.werte[6];
    z.hoehe = p.werte[7];
  } else {
    z.breite = p.werte[4] - p.werte[2];
    z.hoehe = p.werte[5] - p.werte[3];
  }
  return z;
}

bool FNT_set(plat::rt::Value& cParnam1, const plat::rt::Value& cWert1, plat::rt::Value& cParnam2,
             const plat::rt::Value& cWert2) {
  // cWert1 is assigned even when it is empty.
  cParnam1 = cWert1;
  if (!cParnam2.leer() && !cWert2.leer()) cParnam2 = cWert2;
  return true;
}

}  // namespace docgen
