// The time seam: the clock and sleeping. Code that waits or reads the date
// goes through here, so that tests run on a virtual clock and never sleep.
#pragma once

#include <chrono>

#include "platform/text/datum.h"

namespace plat::process {

class Uhr {
 public:
  using Zeitpunkt = std::chrono::system_clock::time_point;
  virtual ~Uhr() = default;
  // Local wall-clock time.
  virtual Zeitpunkt jetzt() = 0;
  // Sleeps for `hundertstel` hundredths of a second.
  virtual void schlafe(long hundertstel) = 0;
  // Sleeps as schlafe() does, but returns as soon as the file descriptor `fd`
  // becomes readable (true then). This one sleeps the whole time (a virtual
  // clock's waits cost nothing, so they need no wake-up); fd -1 is never readable.
  virtual bool warte_auf(int fd, long hundertstel);
};

Uhr& uhr();
// Installs `u` (not owned); null restores the real clock.
void setze_uhr(Uhr* u);

// Today's date and the time of day "hh:mm:ss" in local time, from the clock in force.
text::Datum heute();
std::string uhrzeit();

class EchteUhr : public Uhr {
 public:
  Zeitpunkt jetzt() override;
  // Waits through the installed Warten when there is one (see below), else
  // sleeps the thread.
  void schlafe(long hundertstel) override;
  // Waits in poll(); with a Warten installed in slices of 10 ms, looking at
  // `fd` between them.
  bool warte_auf(int fd, long hundertstel) override;
};

// How the real clock waits. The window layer installs one so that windows keep
// painting while the program sleeps on their thread; it must return after
// `dauer` and may be called from any thread. Null restores plain sleeping.
using Warten = void (*)(std::chrono::milliseconds dauer);
void setze_warten(Warten w);

// A clock that stands still until told or until something sleeps: sleeping
// moves it forward at once.
class VirtuelleUhr : public Uhr {
 public:
  explicit VirtuelleUhr(Zeitpunkt start) : jetzt_(start) {}
  // Local midnight plus the given time of day.
  static Zeitpunkt lokal(int jahr, int monat, int tag, int stunde = 0, int minute = 0,
                         int sekunde = 0);

  Zeitpunkt jetzt() override { return jetzt_; }
  void schlafe(long hundertstel) override;
  void vor(std::chrono::milliseconds d) { jetzt_ += d; }
  long geschlafen_hundertstel() const { return geschlafen_; }

 private:
  Zeitpunkt jetzt_;
  long geschlafen_ = 0;
};

// Installs a clock for the lifetime of the object.
class UhrWechsel {
 public:
  explicit UhrWechsel(Uhr& u);
  ~UhrWechsel();
  UhrWechsel(const UhrWechsel&) = delete;
  UhrWechsel& operator=(const UhrWechsel&) = delete;

 private:
  Uhr* vorher_;
};

}  // namespace plat::process
