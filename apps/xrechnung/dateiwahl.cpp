#include "apps/xrechnung/dateiwahl.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <cstdlib>
#include <string>

namespace xrechnung {

std::optional<std::filesystem::path> waehle_eingangsrechnung(int argc, char** argv) {
  if (const char* vorgabe = std::getenv("BT_DATEIWAHL")) {
    if (!*vorgabe) return std::nullopt;
    return std::filesystem::path(vorgabe);
  }
  QApplication app(argc, argv);
  const QString name = QFileDialog::getOpenFileName(
      nullptr, QStringLiteral("E-Rechnung anzeigen"), QString(),
      QStringLiteral("E-Rechnungen (*.xml *.pdf *.XML *.PDF);;Alle Dateien (*)"));
  if (name.isEmpty()) return std::nullopt;
  return std::filesystem::path(name.toStdString());
}

}  // namespace xrechnung
