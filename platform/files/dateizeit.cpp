/*
 * Converts file modification times to and from system-clock time points at nanosecond precision,
 * mapping each Windows path to its host path first.
 */
#include "platform/files/dateizeit.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files/pfad.h"

namespace plat::files {
namespace {

using namespace std::chrono;

// Splits the count into seconds and a non-negative nanosecond part. For example, -1500000000 ns
// first gives -1 s and -500000000 ns, which is adjusted to -2 s and 500000000 ns.
timespec als_timespec(Zeitpunkt t) {
  const auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
  timespec r{};
  r.tv_sec = static_cast<time_t>(ns / 1000000000);
  r.tv_nsec = static_cast<long>(ns % 1000000000);
  if (r.tv_nsec < 0) {
    r.tv_nsec += 1000000000;
    --r.tv_sec;
  }
  return r;
}

}  // namespace

std::optional<Zeitpunkt> aenderungszeit(std::string_view windows_pfad) {
  struct stat st {};
  if (::stat(host_pfad(windows_pfad).c_str(), &st) != 0) return std::nullopt;
  return Zeitpunkt(duration_cast<system_clock::duration>(seconds(st.st_mtim.tv_sec) +
                                                         nanoseconds(st.st_mtim.tv_nsec)));
}

bool setze_aenderungszeit(std::string_view windows_pfad, Zeitpunkt zeit) {
  // The access and modification times are set to the same value; flags 0 means a symbolic link is
  // followed.
  const timespec t[2] = {als_timespec(zeit), als_timespec(zeit)};
  return ::utimensat(AT_FDCWD, host_pfad(windows_pfad).c_str(), t, 0) == 0;
}

}  // namespace plat::files
