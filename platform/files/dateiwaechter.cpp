#include "platform/files/dateiwaechter.h"

#include <sys/inotify.h>
#include <unistd.h>

#include "platform/files/pfad.h"

namespace plat::files {

DateiWaechter::DateiWaechter(std::string_view windows_pfad) {
  const std::filesystem::path ordner = host_pfad(windows_pfad).parent_path();
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  if (::inotify_add_watch(fd_, ordner.c_str(),
                          IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ATTRIB) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

DateiWaechter::~DateiWaechter() {
  if (fd_ >= 0) ::close(fd_);
}

void DateiWaechter::leeren() {
  if (fd_ < 0) return;
  alignas(inotify_event) char puffer[4096];
  while (::read(fd_, puffer, sizeof puffer) > 0) {
  }
}

}  // namespace plat::files
