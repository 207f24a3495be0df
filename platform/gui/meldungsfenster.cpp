#include "platform/gui/meldungsfenster.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/gui/benutzer_qt.h"
#include "platform/text/codepage.h"

namespace plat::gui {
namespace {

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

std::string utf8(const std::string& programmtext) {
  return plat::text::convert_lossy(programmtext, plat::text::CodePage::Cp850,
                                   plat::text::CodePage::Utf8);
}

}  // namespace

void meldungsfenster(int argc, char** argv, const std::string& titel, const std::string& text) {
  QApplication app(argc, argv);
  const char* p = std::getenv("BT_MELDUNG_PROTOKOLL");
  if (p && *p) {
    QTimer::singleShot(0, [protokoll = std::string(p)] { bestaetige_wenn_sichtbar(protokoll); });
  } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "%s: %s\n", utf8(titel).c_str(), utf8(text).c_str());
    return;
  }
  QtBenutzer().meldung(text, titel, nullptr);
}

}  // namespace plat::gui
