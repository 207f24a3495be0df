#include "platform/files/dateiwaechter.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/files/pfad.h"

namespace plat::files {
namespace {

constexpr uint32_t kAenderungen = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ATTRIB;

// One inotify instance for the process, opened once and kept: its first watch
// and its closing wait on the kernel (some milliseconds, on some systems tens),
// which a wait for a PDF must not pay each time. A watch of its own is cheap.
int instanz() {
  static const int fd = [] {
    const int f = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (f >= 0) {
      // The first watch is the slow one: paid here, once.
      std::error_code ec;
      const std::string tmp = std::filesystem::temp_directory_path(ec).string();
      const int wd = ::inotify_add_watch(f, ec ? "/" : tmp.c_str(), IN_DELETE_SELF);
      if (wd >= 0) ::inotify_rm_watch(f, wd);
    }
    return f;
  }();
  return fd;
}

}  // namespace

void DateiWaechter::vorbereiten() { instanz(); }

DateiWaechter::DateiWaechter(std::string_view windows_pfad) {
  const int fd = instanz();
  if (fd < 0) return;
  const std::filesystem::path ordner = host_pfad(windows_pfad).parent_path();
  wd_ = ::inotify_add_watch(fd, ordner.c_str(), kAenderungen);
  if (wd_ >= 0) fd_ = fd;
  leeren();  // what others left
}

DateiWaechter::~DateiWaechter() {
  if (fd_ >= 0) ::inotify_rm_watch(fd_, wd_);
}

void DateiWaechter::leeren() {
  if (fd_ < 0) return;
  alignas(inotify_event) char puffer[4096];
  while (::read(fd_, puffer, sizeof puffer) > 0) {
  }
}

}  // namespace plat::files
