#include "widgets/progress/progressbar.h"

#include <QApplication>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/gui/warten.h"

namespace widgets {
namespace {

// The element on screen: a framed box that paints the bar.
class Anzeige : public QWidget {
 public:
  Anzeige(ProgressBar& bar, QWidget* eltern, Qt::WindowFlags flags)
      : QWidget(eltern, flags), bar_(bar) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    bar_.zeichne(p, width(), height());
  }

 private:
  ProgressBar& bar_;
};

// A display is there when a QApplication runs and this is its thread.
bool mit_anzeige() {
  const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app && QThread::currentThread() == app->thread();
}

plat::gui::Groesse nicht_negativ(plat::gui::Groesse g) {
  return {std::max(0, g.breite), std::max(0, g.hoehe)};
}

}  // namespace

ProgressBar::ProgressBar(QWidget* oParent, QWidget* oOwner, plat::gui::Punkt aPos,
                         plat::gui::Groesse aSize, std::vector<plat::gui::Praesentation> aPP,
                         bool lVisible)
    : parent_(oParent),
      owner_(oOwner),
      pos_(aPos),
      size_(nicht_negativ(aSize)),
      pp_(std::move(aPP)),
      visible_(lVisible) {}

ProgressBar::~ProgressBar() { destroy(); }

void ProgressBar::create() {
  if (element_ || worker_.joinable()) return;
  {
    // A bar taller than wide is a column: its squares run along the long side.
    std::lock_guard l(zustand_);
    const auto [w, h] = size_;
    squares = w > h ? w / (h + 1) : h / (w + 1);
  }
  if (!mit_anzeige()) return;

  plat::gui::zeichnen_beim_schlafen();
  if (parent_) {
    element_ = new Anzeige(*this, parent_, Qt::Widget);
    plat::gui::platziere(element_, pos_, size_);
  } else {
    // On the desktop: a small frameless window of its own, above the others,
    // that takes neither focus nor clicks.
    element_ = new Anzeige(*this, owner_ ? owner_->window() : nullptr,
                           Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus);
    const QRect r = plat::gui::nach_qt(pos_, size_, plat::gui::desktop_groesse().hoehe);
    element_->setGeometry(r);
  }
  // The worker's start action shows the element; Qt shows it here, on the
  // window thread, before the worker runs.
  element_->show();
  bote_ = std::make_unique<QObject>();
  wiederholen_ = true;
  worker_ = std::thread([this] {
    while (wiederholen_) execute();
  });
}

void ProgressBar::destroy() {
  wiederholen_ = false;
  if (worker_.joinable()) {
    signal();
    if (worker_.get_id() != std::this_thread::get_id()) {
      worker_.join();
    } else {
      worker_.detach();
    }
  }
  // The worker has ended: no request can come any more, and those still
  // queued go with their receiver.
  bote_.reset();
  delete element_.data();
  element_ = nullptr;
}

void ProgressBar::setSize(plat::gui::Groesse aSize) {
  size_ = nicht_negativ(aSize);
  if (!element_) return;
  // The element is painted whole on its next paint, so resizing wipes it.
  if (element_->isWindow()) {
    element_->resize(size_.breite, size_.hoehe);
  } else {
    plat::gui::platziere(element_, pos_, size_);
  }
  element_->update();
}

void ProgressBar::display() {
  if (!bote_) return;
  if (QThread::currentThread() == bote_->thread()) {
    if (element_) element_->repaint();
    return;
  }
  // One request at a time: a window thread that is busy with the job finds
  // one repaint waiting, not one per wake-up.
  if (anfrage_offen_.exchange(true)) return;
  QMetaObject::invokeMethod(
      bote_.get(),
      [this] {
        anfrage_offen_ = false;
        if (element_) element_->update();
      },
      Qt::QueuedConnection);
}

void ProgressBar::execute() {
  const long wartezeit = std::max(1L, maxWait.load());
  {
    std::unique_lock l(signal_mutex_);
    signal_cv_.wait_for(l, std::chrono::milliseconds(wartezeit * 10), [this] { return gesetzt_; });
    gesetzt_ = false;
  }
  if (wiederholen_) display();
}

void ProgressBar::signal() {
  {
    std::lock_guard l(signal_mutex_);
    gesetzt_ = true;
  }
  signal_cv_.notify_one();
}

void ProgressBar::increment(const plat::rt::Value& nIncrement) {
  const double n = nIncrement.ist_zahl() ? nIncrement.zahl() : 1.0;
  const double neu = _current.fetch_add(n) + n;
  const long e = every.load();
  if (e != 0 && std::trunc(std::fmod(neu, static_cast<double>(e))) == 0 && worker_.joinable()) {
    signal();
  }
}

double ProgressBar::minimum() const {
  std::lock_guard l(zustand_);
  return minimum_;
}

double ProgressBar::maximum() const {
  std::lock_guard l(zustand_);
  return maximum_;
}

double ProgressBar::current() const {
  std::lock_guard l(zustand_);
  return current_;
}

void ProgressBar::minimum(double n) {
  std::lock_guard l(zustand_);
  if (n > maximum_) {
    minimum_ = maximum_;
    maximum_ = n;
  } else {
    minimum_ = n;
  }
  setze_current(minimum_);
}

void ProgressBar::maximum(double n) {
  std::lock_guard l(zustand_);
  if (n < minimum_) {
    maximum_ = minimum_;
    minimum_ = n;
  } else {
    maximum_ = n;
  }
  setze_current(minimum_);
}

double ProgressBar::current(const plat::rt::Value& n) {
  std::lock_guard l(zustand_);
  if (n.ist_zahl()) setze_current(n.zahl());
  return current_;
}

void ProgressBar::setze_current(double n) {
  current_ = n;
  // A bar without squares has no step at which to wake the worker; it then
  // repaints every maxWait.
  const double schritt = squares > 0 ? std::trunc((maximum_ - minimum_) / squares) : 0;
  every = std::isfinite(schritt) ? static_cast<long>(std::clamp(schritt, -2e9, 2e9)) : 0;
  _current = current_;
}

ProgressBar::Stand ProgressBar::stand() const {
  std::lock_guard l(zustand_);
  return {squares, every.load(), _current.load()};
}

}  // namespace widgets
