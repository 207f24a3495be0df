#include "platform/gui/warten.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <thread>

#include "platform/process/uhr.h"

namespace plat::gui {

void zeichnen_beim_schlafen() { plat::process::setze_warten(&warte_mit_zeichnen); }

void warte_mit_zeichnen(std::chrono::milliseconds dauer) {
  const auto ende = std::chrono::steady_clock::now() + dauer;
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) {
    QEventLoop schleife;
    QTimer wecker;
    wecker.setSingleShot(true);
    wecker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wecker, &QTimer::timeout, &schleife, &QEventLoop::quit);
    wecker.start(dauer);
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
  }
  // A loop may end early (the application is quitting); the rest is slept.
  const auto rest = ende - std::chrono::steady_clock::now();
  if (rest > std::chrono::steady_clock::duration::zero()) std::this_thread::sleep_for(rest);
}

}  // namespace plat::gui
