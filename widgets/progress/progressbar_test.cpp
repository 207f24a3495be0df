#include "widgets/progress/progressbar.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/farben.h"
#include "platform/process/uhr.h"
#include "testing/fenster/qt_testumgebung.h"

namespace widgets {
namespace {

using namespace std::chrono_literals;
using plat::gui::Groesse;

// A window the bars are placed in.
struct Fenster {
  QApplication& app = plat::gui::test::anwendung();
  QWidget w;
  Fenster() {
    w.resize(300, 200);
    w.show();
  }
};

QImage bild(ProgressBar& bar) { return bar.element()->grab().toImage(); }

// The coloured runs along one line of the image: [from, to] pairs.
std::vector<std::pair<int, int>> laeufe(const QImage& img, bool waagrecht, int linie,
                                        const QColor& farbe) {
  std::vector<std::pair<int, int>> r;
  const int laenge = waagrecht ? img.width() : img.height();
  int anfang = -1;
  for (int i = 0; i <= laenge; ++i) {
    const bool an =
        i < laenge && (waagrecht ? img.pixelColor(i, linie) : img.pixelColor(linie, i)) == farbe;
    if (an && anfang < 0) anfang = i;
    if (!an && anfang >= 0) {
      r.emplace_back(anfang, i - 1);
      anfang = -1;
    }
  }
  return r;
}

TEST(ProgressBar, DrawsItsSquaresWhereTheGeometrySays) {
  Fenster f;
  // Runs with the origin at the lower left, as the bar's drawing is given.
  using Laeufe = std::vector<std::pair<int, int>>;
  const Laeufe vier = {{10, 28}, {31, 49}, {52, 70}, {73, 91}};
  struct Fall {
    std::string name;
    Groesse groesse;
    double current;
    Laeufe quadrate;
  };
  for (const Fall& fall : std::vector<Fall>{
           {"row, zero", {102, 22}, 0, {vier[0]}},
           {"row, edge at 30", {102, 22}, 30, {vier[0], vier[1]}},
           {"row, full", {102, 22}, 100, vier},
           {"row, beyond full", {102, 22}, 250, vier},
           {"column, zero", {22, 102}, 0, {vier[0]}},
           {"column, edge at 30", {22, 102}, 30, {vier[0], vier[1]}},
           {"column, full", {22, 102}, 100, vier},
       }) {
    ProgressBar bar(&f.w, nullptr, {5, 5}, fall.groesse);
    bar.create();
    bar.minimum(0);
    bar.maximum(100);
    bar.current(fall.current);
    const QImage img = bild(bar);
    ASSERT_EQ(img.size(), QSize(fall.groesse.breite, fall.groesse.hoehe)) << fall.name;
    const QColor rot = plat::gui::farbe(2);
    const bool waagrecht = fall.groesse.breite > fall.groesse.hoehe;
    const int lang = waagrecht ? img.width() : img.height();
    // Lower-left coordinates along the bar; Qt's rows count from the top.
    auto nach_unten_links = [&](std::vector<std::pair<int, int>> r) {
      if (waagrecht) return r;
      for (auto& [a, b] : r) std::tie(a, b) = std::pair(lang - 1 - b, lang - 1 - a);
      std::reverse(r.begin(), r.end());
      return r;
    };
    // Along the middle of the bar, and across each square: from 2 to H - 1.
    EXPECT_EQ(nach_unten_links(laeufe(img, waagrecht, 11, rot)), fall.quadrate) << fall.name;
    for (int q = 0; q < static_cast<int>(fall.quadrate.size()); ++q) {
      const int mitte = (fall.quadrate[q].first + fall.quadrate[q].second) / 2;
      const int linie = waagrecht ? mitte : lang - 1 - mitte;
      EXPECT_EQ(laeufe(img, !waagrecht, linie, rot), (Laeufe{{2, 19}})) << fall.name;
    }
    // The rest of the inside is white, the frame is not the squares' colour.
    EXPECT_EQ(waagrecht ? img.pixelColor(9, 11) : img.pixelColor(11, lang - 1 - 9), Qt::white)
        << fall.name;
    EXPECT_NE(img.pixelColor(0, 0), rot) << fall.name;
    bar.destroy();
  }
}

TEST(ProgressBar, TakesItsColourFromThePalette) {
  Fenster f;
  ProgressBar bar(&f.w, nullptr, {0, 0}, {102, 22});
  bar.create();
  bar.color = 5;
  bar.minimum(1);
  bar.maximum(20);
  const QImage img = bild(bar);
  EXPECT_EQ(img.pixelColor(10, 11), plat::gui::farbe(5));
  EXPECT_NE(plat::gui::farbe(5), plat::gui::farbe(2));
}

TEST(ProgressBar, RangeAssignmentsSwapAndResetTheCounter) {
  ProgressBar bar(nullptr, nullptr, {0, 0}, {102, 22});
  bar.create();  // four squares fit
  bar.maximum(5);
  bar.minimum(10);
  EXPECT_EQ(bar.minimum(), 5);
  EXPECT_EQ(bar.maximum(), 10);
  bar.maximum(2);
  EXPECT_EQ(bar.minimum(), 2);
  EXPECT_EQ(bar.maximum(), 5);

  bar.minimum(1);
  bar.maximum(20);
  EXPECT_EQ(bar.current(), 1);
  EXPECT_EQ(bar.stand().every, 4);  // (20 - 1) / 4 squares
  EXPECT_EQ(bar.stand()._current, 1);

  // increment moves the counter only; a text counts as one.
  bar.increment();
  bar.increment(5);
  bar.increment(plat::rt::Value("x"));
  EXPECT_EQ(bar.stand()._current, 8);
  EXPECT_EQ(bar.current(), 1);

  // A number assigned to current sets the counter; anything else is ignored.
  EXPECT_EQ(bar.current(12), 12);
  EXPECT_EQ(bar.stand()._current, 12);
  for (const plat::rt::Value& v :
       {plat::rt::Value("30"), plat::rt::Value(), plat::rt::Value(true)}) {
    EXPECT_EQ(bar.current(v), 12);
    EXPECT_EQ(bar.stand()._current, 12);
    EXPECT_EQ(bar.stand().every, 4);
  }
  bar.destroy();
}

TEST(ProgressBar, ABarNarrowerThanItsRangeStillWorks) {
  // Fewer units than squares: every is 0 and increment wakes nobody; a
  // column and an empty range draw without dividing by zero.
  Fenster f;
  ProgressBar spalte(&f.w, nullptr, {0, 0}, {22, 102});
  spalte.create();
  EXPECT_EQ(spalte.stand().squares, 4);
  spalte.minimum(0);
  spalte.maximum(3);
  EXPECT_EQ(spalte.stand().every, 0);
  spalte.increment();
  spalte.maximum(0);
  EXPECT_FALSE(bild(spalte).isNull());
  spalte.destroy();
}

// Counts the paints of an element.
struct Malzaehler : QObject {
  int gemalt = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++gemalt;
    return false;
  }
};

TEST(ProgressBar, TheWorkerHasTheBarRepaintedWhileTheJobSleeps) {
  Fenster f;
  ProgressBar bar(nullptr, nullptr, {400, 350}, {200, 24});
  bar.maxWait = 100000;  // only the signal wakes the worker within this test
  bar.create();
  ASSERT_TRUE(bar.active());
  bar.minimum(0);
  bar.maximum(80);  // 8 squares: every 10
  ASSERT_EQ(bar.stand().every, 10);
  QApplication::processEvents();
  Malzaehler zaehler;
  bar.element()->installEventFilter(&zaehler);

  // The job runs on the window thread and sleeps, as the form delivery does.
  for (int i = 0; i < 10; ++i) bar.increment();
  plat::process::EchteUhr uhr;
  for (int i = 0; i < 500 && zaehler.gemalt == 0; ++i) uhr.schlafe(1);
  EXPECT_GT(zaehler.gemalt, 0);
  bar.destroy();
  EXPECT_EQ(bar.element(), nullptr);
}

TEST(ProgressBar, DestroyReturnsPromptlyWhileTheWorkerWaits) {
  Fenster f;
  ProgressBar bar(&f.w, nullptr, {0, 0}, {102, 22});
  bar.maxWait = 360000;  // an hour
  bar.create();
  ASSERT_TRUE(bar.active());
  std::this_thread::sleep_for(20ms);  // the worker is in its wait by now
  const auto start = std::chrono::steady_clock::now();
  bar.destroy();
  // Far below the wait: destroy wakes the worker instead of waiting it out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_FALSE(bar.active());
  EXPECT_EQ(bar.element(), nullptr);
  bar.destroy();  // a second destroy does nothing
}

TEST(ProgressBar, OnTheDesktopItIsAWindowOfItsOwnThatTakesNoFocus) {
  Fenster f;
  const int desktop = plat::gui::desktop_groesse().hoehe;
  ProgressBar bar(nullptr, nullptr, {40, 35}, {200, 24});
  bar.create();
  QWidget* e = bar.element();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isWindow());
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->geometry(), QRect(40, desktop - 35 - 24, 200, 24));
  EXPECT_EQ(e->focusPolicy(), Qt::NoFocus);
  bar.setSize({300, 30});
  EXPECT_EQ(e->size(), QSize(300, 30));
  // Without destroy, the destructor stops the worker.
}

TEST(ProgressBar, OutlivesAParentWindowThatGoesFirst) {
  plat::gui::test::anwendung();
  auto* fenster = new QWidget;
  fenster->show();
  ProgressBar bar(fenster, nullptr, {0, 0}, {102, 22});
  bar.create();
  bar.minimum(0);
  bar.maximum(100);
  delete fenster;  // takes the element with it
  EXPECT_EQ(bar.element(), nullptr);
  bar.increment(25);  // wakes the worker, which finds nothing to repaint
  bar.display();
  QApplication::processEvents();
  bar.destroy();
  EXPECT_FALSE(bar.active());
}

}  // namespace
}  // namespace widgets
