// Fills an ODT copy with the case: every database field of the text (a mail
// merge field, as Writer inserts it from a registered data source) becomes the
// value of its column as plain text, and every form control bound to a data
// field gets that value as its content. The values come from the export
// tables that FExport writes for the word processor, C:\DERA\_DB\<table>.DBF
// (a database field names its table; a control takes its form's table, else
// `standard_tabelle`). An export value "*" (FExport's mark of an empty value)
// is shown as nothing.
//
// The copy is then an ordinary editable document that shows the case in Writer
// and in every PDF made from it, whatever data sources the office's LibreOffice
// knows: the form's data binding is removed, so that nothing overwrites the
// values when the document is opened. A file that is no zip package (an older
// word processor's document named .odt) is left as it is.
//
//   plat::Ergebnis<OdtFuellung> f =
//       fuelle_odt("C:\\Daten\\Scans\\...\\Trauerdruck_001001_12.12.2026.odt", "FEx_AUFTRAG");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ergebnis/ergebnis.h"

namespace docgen::forms {

struct OdtFuellung {
  int felder = 0;                      // fields and controls filled
  std::vector<std::string> unbekannt;  // "TABLE.COLUMN" of fields the export lacks (left empty)
};

// Fails with the message of a copy that cannot be read (Unlesbar) or written.
plat::Ergebnis<OdtFuellung> fuelle_odt(std::string_view odt_windows_pfad,
                                       std::string_view standard_tabelle);

// The message for the fields the export lacks ("" when there are none).
std::string meldung_unbekannte_felder(const OdtFuellung& f, std::string_view vorlage);

}  // namespace docgen::forms
