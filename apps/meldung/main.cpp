// bestattung-meldung TITEL TEXT: shows TEXT (UTF-8) in the message box that
// the document generator shows its messages in, with one OK button, and ends
// when it is confirmed. The launchers of the office programs call it with a
// display when they cannot do their job (wandler/vorlagen/).
//
// BT_MELDUNG_PROTOKOLL=FILE is the scripted user of the tests (see
// platform/gui/meldungsfenster.h).
#include <cstdio>
#include <string>

#include "platform/gui/meldungsfenster.h"
#include "platform/text/codepage.h"

namespace {

std::string nach_850(const char* utf8) {
  return plat::text::convert_lossy(utf8, plat::text::CodePage::Utf8, plat::text::CodePage::Cp850);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: bestattung-meldung TITEL TEXT\n");
    return 2;
  }
  plat::gui::meldungsfenster(argc, argv, nach_850(argv[1]), nach_850(argv[2]));
  return 0;
}
