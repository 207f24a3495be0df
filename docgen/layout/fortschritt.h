// The progress bar that a layout run shows while it works through a
// definition text. The window side installs a maker for its bar; without one
// (the runner without windows, tests) a run shows no bar and the calls cost
// nothing.
#pragma once

#include <functional>
#include <memory>

namespace docgen::layout {

class Fortschritt {
 public:
  virtual ~Fortschritt() = default;  // destroys the bar
  virtual void farbe(int palettenfarbe) = 0;
  virtual void minimum(double n) = 0;
  virtual void maximum(double n) = 0;
  virtual void increment(double n = 1) = 0;
};

// Where the bar stands: at (x, y) in the desktop's lower-left coordinates,
// as wide as the desktop less `rand`, `hoehe` pixels high, not visible until
// created.
struct Balkenlage {
  int x = 400;
  int y = 350;
  int rand = 800;
  int hoehe = 24;
};

using FortschrittMacher = std::function<std::unique_ptr<Fortschritt>(const Balkenlage&)>;

// Installs the maker (an empty function: none).
void setze_fortschritt_macher(FortschrittMacher macher);

// A created bar from the installed maker, or null when there is none.
std::unique_ptr<Fortschritt> fortschritt_machen(const Balkenlage& lage);

}  // namespace docgen::layout
