// bestattung-meldung TITEL TEXT: shows TEXT (UTF-8) in the message box that
// the document generator shows its messages in, with one OK button, and ends
// when it is confirmed. The launchers of the office programs call it with a
// display when they cannot do their job (wandler/vorlagen/).
//
// BT_MELDUNG_PROTOKOLL=FILE is the scripted user of the tests: the box is
// shown, its title and text are appended to FILE (one line, tab between) and
// it is confirmed at once. On Qt's offscreen platform without it nobody could
// confirm the box: the text goes to standard error instead.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gui/benutzer_qt.h"
#include "platform/text/codepage.h"

namespace {

std::string nach_850(const char* utf8) {
  return plat::text::convert_lossy(utf8, plat::text::CodePage::Utf8, plat::text::CodePage::Cp850);
}

// Confirms the box once it is up, after noting what it shows.
void bestaetige_wenn_sichtbar(const std::string& protokoll) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) {
    QTimer::singleShot(20, [protokoll] { bestaetige_wenn_sichtbar(protokoll); });
    return;
  }
  if (std::FILE* f = std::fopen(protokoll.c_str(), "a")) {
    const std::string zeile = (box->windowTitle() + "\t" + box->text()).toStdString();
    std::fprintf(f, "%s\n", zeile.c_str());
    std::fclose(f);
  }
  box->accept();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: bestattung-meldung TITEL TEXT\n");
    return 2;
  }
  const std::string titel = nach_850(argv[1]);
  const std::string text = nach_850(argv[2]);
  QApplication app(argc, argv);
  const char* p = std::getenv("BT_MELDUNG_PROTOKOLL");
  if (p && *p) {
    QTimer::singleShot(0, [protokoll = std::string(p)] { bestaetige_wenn_sichtbar(protokoll); });
  } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "%s: %s\n", argv[1], argv[2]);
    return 0;
  }
  plat::gui::QtBenutzer().meldung(text, titel, nullptr);
  return 0;
}
