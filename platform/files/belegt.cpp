#include "platform/files/belegt.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/files/pfad.h"

namespace plat::files {
namespace fs = std::filesystem;
namespace {

// Whether a write lock on the whole file would conflict with a lock that
// another open file description holds. Open-file-description locks see the
// classic per-process locks of other programs and every lock of other opens
// in this process (the table engine's among them).
bool fremde_sperre(int fd) {
  struct flock f {};
  f.l_type = F_WRLCK;
  f.l_whence = SEEK_SET;
  f.l_start = 0;
  f.l_len = 0;  // up to any length
  if (::fcntl(fd, F_OFD_GETLK, &f) != 0) return false;
  return f.l_type != F_UNLCK;
}

}  // namespace

bool in_benutzung(std::string_view windows_pfad) {
  const fs::path p = host_pfad(windows_pfad);
  std::error_code ec;
  if (!fs::exists(p, ec)) return false;
  const fs::path sperrdatei = p.parent_path() / (".~lock." + p.filename().string() + "#");
  if (fs::exists(sperrdatei, ec)) return true;
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return true;
  const bool gesperrt = fremde_sperre(fd);
  ::close(fd);
  return gesperrt;
}

}  // namespace plat::files
