/*
 * The constructor keeps the UTF-8 message for utf8() and gives runtime_error a code page 850 form
 * through a lossy conversion. beschaedigt throws the damaged-table message.
 */
#include "platform/tables/tabellen_fehler.h"

#include "platform/text/codepage.h"

namespace plat::tables {

TabellenFehler::TabellenFehler(const std::string& utf8, Art art)
    : std::runtime_error(text::convert_lossy(utf8, text::CodePage::Utf8, text::CodePage::Cp850)),
      utf8_(utf8),
      art_(art) {}

void beschaedigt(const std::string& pfad, const std::string& grund) {
  throw TabellenFehler("Die Tabelle " + pfad + " ist beschädigt: " + grund);
}

}  // namespace plat::tables
