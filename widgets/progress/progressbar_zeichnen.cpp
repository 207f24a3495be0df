// The look of the bar: a framed white box with a row (or, when it is taller
// than wide, a column) of squares in the bar's colour, centred along the bar,
// drawn up to the square in which the progress edge lies.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/gui/farben.h"
#include "widgets/progress/progressbar.h"

namespace widgets {
namespace {

const QColor kWeiss(0xFF, 0xFF, 0xFF);
const QColor kRahmen(0x80, 0x80, 0x80);

// Fills the box between two corners (both inside) given with the origin at
// the lower left corner of an element `hoehe` pixels high.
void box(QPainter& p, int hoehe, int x1, int y1, int x2, int y2, const QColor& farbe) {
  if (x2 < x1 || y2 < y1) return;
  p.fillRect(QRect(QPoint(x1, hoehe - 1 - y2), QPoint(x2, hoehe - 1 - y1)), farbe);
}

// The progress edge along a side of `laenge` pixels: the counter over the
// span, measured from 0, at most the whole side. An empty range shows none.
double kante(double laenge, double zaehler, double spanne) {
  if (!(spanne > 0) || std::isnan(zaehler)) return 0;
  return std::min(laenge * zaehler / spanne, laenge);
}

}  // namespace

void ProgressBar::zeichne(QPainter& p, int breite, int hoehe) {
  std::lock_guard l(zustand_);
  p.fillRect(0, 0, breite, hoehe, kWeiss);
  p.setPen(kRahmen);
  p.drawRect(0, 0, breite - 1, hoehe - 1);
  const int W = breite - 2;
  const int H = hoehe - 2;
  if (W <= 0 || H <= 0) return;
  if (W > H) {
    displayHoriz(p, W, H, hoehe);
  } else {
    displayVert(p, W, H, hoehe);
  }
}

void ProgressBar::displayHoriz(QPainter& p, int W, int H, int hoehe) {
  const double nX = kante(W, _current.load(), maximum_ - minimum_);
  // The part not yet reached is white: the whole box was wiped above.
  const QColor farbe = plat::gui::farbe(color.load());
  squares = W / (H + 1);
  const int nCenter = 2 + (W - squares * (H + 1)) / 2;
  int links = std::max(2, nCenter);
  int rechts = links + H - 2;
  while (rechts < nX) {
    box(p, hoehe, links, 2, rechts, H - 1, farbe);
    links += H + 1;
    rechts += H + 1;
  }
  // The square in which the edge lies is drawn whole; at zero progress the first.
  if (rechts < W) box(p, hoehe, links, 2, rechts, H - 1, farbe);
}

void ProgressBar::displayVert(QPainter& p, int W, int H, int hoehe) {
  const double nY = kante(H, _current.load(), maximum_ - minimum_);
  const QColor farbe = plat::gui::farbe(color.load());
  squares = H / (W + 1);
  const int nCenter = 2 + (H - squares * (W + 1)) / 2;
  int unten = std::max(2, nCenter);
  int oben = unten + W - 2;
  while (oben < nY) {
    box(p, hoehe, 2, unten, W - 1, oben, farbe);
    unten += W + 1;
    oben += W + 1;
  }
  if (oben < H) box(p, hoehe, 2, unten, W - 1, oben, farbe);
}

}  // namespace widgets
