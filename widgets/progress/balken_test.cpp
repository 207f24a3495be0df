// With windows, a layout run shows its progress bar while it works and
// destroys it at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "docgen/layout/variposition.h"
#include "platform/runtime/funktionen.h"
#include "testing/fall/testfall.h"

namespace docgen {
namespace {

// The visible top-level windows 24 pixels high with their left edge at 400.
int balken() {
  int n = 0;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->height() == 24 && w->x() == 400) ++n;
  return n;
}

TEST(VariPositionBalken, TheBarStandsWhileTheFieldsAreLaidOut) {
  int argc = 1;
  char name[] = "balken_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  test::TestFall fall;
  fall.setze_variable("cAusfuell", "PDF");
  plat::rt::registriere_funktion(
      "Balken", [](plat::rt::Argumente&) { return plat::rt::Value(std::to_string(balken())); });

  std::string container;
  VariPosition_1("$(Balken(),250,1200) ", container, "Arial", "10", "", "0.5cm");
  EXPECT_NE(container.find(">1</div>"), std::string::npos) << container;
  QApplication::processEvents();
  EXPECT_EQ(balken(), 0);

  // The older variant shows none.
  container.clear();
  VariPosition_01("$(Balken(),250,1200) ", container, "Arial", "10", "", "0.5cm");
  EXPECT_NE(container.find(">0</div>"), std::string::npos) << container;
}

}  // namespace
}  // namespace docgen
