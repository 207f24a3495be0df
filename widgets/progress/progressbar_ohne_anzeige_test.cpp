// Without a QApplication (the runner without windows): no element, no worker,
// and the numbers still behave.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "widgets/progress/progressbar.h"

namespace widgets {
namespace {

TEST(ProgressBarOhneAnzeige, MakesNoElementAndStartsNoWorker) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  ProgressBar bar(nullptr, nullptr, {400, 350}, {1120, 24});
  bar.create();
  EXPECT_EQ(bar.element(), nullptr);
  EXPECT_FALSE(bar.active());
  bar.color = 5;
  bar.minimum(1);
  bar.maximum(20);
  EXPECT_EQ(bar.stand().squares, 44);
  for (int i = 0; i < 1000; ++i) bar.increment();
  EXPECT_EQ(bar.stand()._current, 1001);
  bar.display();
  bar.setSize({100, 24});
  bar.destroy();
  EXPECT_EQ(bar.element(), nullptr);
}

}  // namespace
}  // namespace widgets
