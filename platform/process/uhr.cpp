#include "platform/process/uhr.h"

#include <errno.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>

namespace plat::process {
namespace {

Uhr* aktuell = nullptr;
std::atomic<Warten> warten{nullptr};

EchteUhr& echte() {
  static EchteUhr u;
  return u;
}

std::tm lokal_tm(Uhr::Zeitpunkt t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

}  // namespace

Uhr& uhr() { return aktuell ? *aktuell : echte(); }
void setze_uhr(Uhr* u) { aktuell = u; }

text::Datum heute() {
  std::tm tm = lokal_tm(uhr().jetzt());
  return text::Datum::aus_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value_or(text::Datum());
}

std::string uhrzeit() {
  std::tm tm = lokal_tm(uhr().jetzt());
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

Uhr::Zeitpunkt EchteUhr::jetzt() { return std::chrono::system_clock::now(); }

void setze_warten(Warten w) { warten.store(w); }

void EchteUhr::schlafe(long hundertstel) {
  if (hundertstel <= 0) return;
  const std::chrono::milliseconds dauer(hundertstel * 10);
  if (const Warten w = warten.load()) {
    w(dauer);
  } else {
    std::this_thread::sleep_for(dauer);
  }
}

bool Uhr::warte_auf(int /*fd*/, long hundertstel) {
  schlafe(hundertstel);
  return false;
}

bool EchteUhr::warte_auf(int fd, long hundertstel) {
  if (fd < 0) {
    schlafe(hundertstel);
    return false;
  }
  const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(hundertstel * 10);
  const Warten w = warten.load();
  for (;;) {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
        ende - std::chrono::steady_clock::now());
    if (rest.count() <= 0) return false;
    const auto scheibe = w ? std::min(rest, std::chrono::milliseconds(10)) : rest;
    if (w) w(scheibe);
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, w ? 0 : static_cast<int>(scheibe.count()));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) {
      std::this_thread::sleep_until(ende);
      return false;
    }
  }
}

Uhr::Zeitpunkt VirtuelleUhr::lokal(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
  std::tm tm{};
  tm.tm_year = jahr - 1900;
  tm.tm_mon = monat - 1;
  tm.tm_mday = tag;
  tm.tm_hour = stunde;
  tm.tm_min = minute;
  tm.tm_sec = sekunde;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

void VirtuelleUhr::schlafe(long hundertstel) {
  if (hundertstel <= 0) return;
  geschlafen_ += hundertstel;
  jetzt_ += std::chrono::milliseconds(hundertstel * 10);
}

UhrWechsel::UhrWechsel(Uhr& u) : vorher_(aktuell) { aktuell = &u; }
UhrWechsel::~UhrWechsel() { aktuell = vorher_; }

}  // namespace plat::process
