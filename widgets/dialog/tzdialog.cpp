/*
 * Builds the house dialog on plat::gui::Dialog: the window font is appended to the caller's
 * presentation parameters before the base is constructed, cFont holds the same font, and the body
 * adds a taskbar entry and the program icon.
 */
#include "widgets/dialog/tzdialog.h"

#include <QIcon>

namespace widgets {
namespace {

constexpr const char* kFensterSchrift = "Courier New 12pt";

std::vector<plat::gui::Praesentation> mit_schrift(std::vector<plat::gui::Praesentation> pp) {
  // Appended last, so any font pair of the caller's stays ahead of it in the list.
  pp.push_back({plat::gui::PP_SCHRIFT, std::string(kFensterSchrift)});
  return pp;
}

}  // namespace

QIcon programm_symbol() { return QIcon(QStringLiteral(":/widgets/programm.png")); }

TzDialog::TzDialog(QWidget* oParent, QWidget* oOwner, plat::gui::Punkt aPos,
                   plat::gui::Groesse aSize, std::vector<plat::gui::Praesentation> aPP,
                   bool lVisible)
    : Dialog(oParent, oOwner, aPos, aSize, mit_schrift(std::move(aPP)), lVisible),
      cFont(kFensterSchrift) {
  setze_taskleiste(true);
  setWindowIcon(programm_symbol());
}

}  // namespace widgets
