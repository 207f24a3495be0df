#include "platform/gui/warten.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/process/uhr.h"
#include "testing/fenster/qt_testumgebung.h"

namespace plat::gui {
namespace {

using namespace std::chrono_literals;

struct Zaehler : QWidget {
  int gemalt = 0;
  void paintEvent(QPaintEvent*) override { ++gemalt; }
};

struct WartenZuruecksetzen {
  ~WartenZuruecksetzen() { plat::process::setze_warten(nullptr); }
};

TEST(Warten, ASleepOnTheWindowThreadKeepsPaintingAndRunsQueuedCalls) {
  test::anwendung();
  WartenZuruecksetzen zurueck;
  zeichnen_beim_schlafen();
  Zaehler w;
  w.resize(60, 20);
  w.show();
  QApplication::processEvents();
  const int vorher = w.gemalt;

  // As a worker thread asks the window thread to repaint.
  bool gerufen = false;
  std::thread anderer([&] {
    QMetaObject::invokeMethod(
        &w,
        [&] {
          gerufen = true;
          w.update();
        },
        Qt::QueuedConnection);
  });
  anderer.join();

  const auto start = std::chrono::steady_clock::now();
  plat::process::EchteUhr().schlafe(5);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);  // the whole time is waited
  EXPECT_TRUE(gerufen);
  EXPECT_GT(w.gemalt, vorher);
}

TEST(Warten, ASleepOnAnotherThreadTakesNoEventsOfTheWindowThread) {
  test::anwendung();
  WartenZuruecksetzen zurueck;
  zeichnen_beim_schlafen();
  Zaehler w;
  std::atomic<bool> gerufen = false;
  QMetaObject::invokeMethod(
      &w, [&] { gerufen = true; }, Qt::QueuedConnection);
  std::thread anderer([] { plat::process::EchteUhr().schlafe(2); });
  anderer.join();
  EXPECT_FALSE(gerufen);
  QApplication::processEvents();
  EXPECT_TRUE(gerufen);
}

}  // namespace
}  // namespace plat::gui
