// ProgressBar: a display-only bar of coloured squares that shows how far a
// long job has got. The job only calls increment() once per step; the bar's
// own worker thread wakes on every `every`-th step, and at the latest after
// maxWait hundredths of a second, and has the bar repainted.
//
//   widgets::ProgressBar bar(nullptr, nullptr, {400, 350},
//                            {plat::gui::desktop_groesse().breite - 800, 24});
//   bar.create();          // shows the bar and starts its worker
//   bar.color = 5;
//   bar.minimum(1);        // assign the range after create (every needs squares)
//   bar.maximum(20);
//   for (...) { ...; bar.increment(); }
//   bar.destroy();         // wakes the worker and waits for it
//
// Threads. Qt paints only on the window thread, so the worker never draws: it
// waits on the bar's signal and then asks the window thread to repaint; the
// drawing happens in the element's paint event, under one lock. While the job
// itself runs on the window thread, the repaint takes place whenever it
// sleeps through plat::process::uhr() (the sleep keeps painting, see
// platform/gui/warten.h) or otherwise takes events. increment() never blocks:
// one addition, one modulo and at most one signal.
//
// Without a display (no QApplication, as in the runner without windows and in
// tests of the layout) create() makes no element and starts no worker; the
// bar then keeps its numbers and costs nothing else.
//
// create, destroy, setSize and the destructor belong to the window thread;
// increment and the assignments may come from any one job thread.
//
// Coordinates and sizes are pixels, positions with the origin at the lower
// left corner of the parent (the desktop when the parent is null).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gui/dialog.h"
#include "platform/gui/koordinaten.h"
#include "platform/runtime/value.h"

class QPainter;

namespace widgets {

class ProgressBar {
 public:
  // Constructs the bar; nothing is shown yet. `oParent` null: the desktop (the
  // bar is then a small window of its own above the others); `oOwner` the
  // window it belongs to. The presentation parameters are kept; the bar
  // paints itself whole and needs none. The bar is shown by create()
  // whatever `lVisible` says.
  explicit ProgressBar(QWidget* oParent = nullptr, QWidget* oOwner = nullptr,
                       plat::gui::Punkt aPos = {}, plat::gui::Groesse aSize = {},
                       std::vector<plat::gui::Praesentation> aPP = {}, bool lVisible = false);
  // Destroys the bar if destroy() was not called.
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Makes the element (with a display), takes squares from its size and
  // starts the worker, which shows the element.
  void create();
  // Stops the worker (wakes it and waits for it to end) and destroys the
  // element. Returns promptly even while the worker waits. Idempotent.
  void destroy();
  // Wipes the bar and gives the element the new size.
  void setSize(plat::gui::Groesse aSize);
  // Has the bar repainted: at once on the window thread, else by asking the
  // window thread.
  void display();
  // Advances the progress counter by nIncrement (1 when it is no number) and
  // wakes the worker when the counter reaches a multiple of `every`. The
  // assigned `current` does not change.
  void increment(const plat::rt::Value& nIncrement = {});

  // The range. Assigning a minimum above the maximum (or a maximum below the
  // minimum) swaps the two; either assignment then sets current to minimum.
  double minimum() const;
  void minimum(double n);
  double maximum() const;
  void maximum(double n);
  // The last progress value assigned. Assigning a number also recomputes
  // `every` and sets the counter to it; anything else is ignored. Returns
  // current.
  double current() const;
  double current(const plat::rt::Value& n);

  // Longest wait of the worker between two repaints, in hundredths of a
  // second (at least one is waited).
  std::atomic<long> maxWait{100};
  // Colour of the squares: a colour number of plat::gui::farbe.
  std::atomic<long> color{2};

  // The internal numbers, for the look of a test or a diagnosis.
  struct Stand {
    int squares;
    long every;
    double _current;
  };
  Stand stand() const;
  // The element on screen; null before create, after destroy and without a display.
  QWidget* element() const { return element_; }
  // True while the worker runs.
  bool active() const { return worker_.joinable(); }

  // Draws the bar onto an element of the given size (the element's paint event).
  void zeichne(QPainter& p, int breite, int hoehe);

 private:
  void execute();
  void signal();
  void setze_current(double n);  // with zustand_ held
  void displayHoriz(QPainter& p, int W, int H, int hoehe);
  void displayVert(QPainter& p, int W, int H, int hoehe);

  QWidget* parent_;
  QWidget* owner_;
  plat::gui::Punkt pos_;
  plat::gui::Groesse size_;
  std::vector<plat::gui::Praesentation> pp_;
  bool visible_;

  // The range and the numbers derived from it; the drawing holds this lock
  // from start to end.
  mutable std::mutex zustand_;
  int squares = 1;
  double minimum_ = 0;
  double current_ = 0;
  double maximum_ = 100;
  // Read by increment without the lock.
  std::atomic<long> every{100};
  std::atomic<double> _current{0};

  // The signal the worker waits on.
  std::mutex signal_mutex_;
  std::condition_variable signal_cv_;
  bool gesetzt_ = false;

  std::atomic<bool> wiederholen_{false};
  std::atomic<bool> anfrage_offen_{false};
  std::thread worker_;
  // The element; Qt clears the pointer should the element go with its parent.
  QPointer<QWidget> element_;
  // Lives on the window thread and receives the worker's repaint requests, so
  // that the worker never touches the element itself.
  std::unique_ptr<QObject> bote_;
};

}  // namespace widgets
