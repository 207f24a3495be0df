#include "platform/tables/tabellen_fehler.h"

#include "platform/text/codepage.h"

namespace plat::tables {

TabellenFehler::TabellenFehler(const std::string& meldung_utf8)
    : std::runtime_error(
          text::convert_lossy(meldung_utf8, text::CodePage::Utf8, text::CodePage::Cp850)),
      utf8_(meldung_utf8) {}

void beschaedigt(const std::string& pfad, const std::string& grund) {
  throw TabellenFehler("Die Tabelle " + pfad + " ist beschädigt: " + grund);
}

}  // namespace plat::tables
