/*
 * Wraps fcntl open-file-description byte locks and non-blocking flock use markers, retrying calls
 * a signal interrupts; callers pair nutzung with a byte lock at kNutzung, as erzeuge_tabelle does.
 */
#include "platform/tables/sperren.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <system_error>

namespace plat::tables::sperren {
namespace {

int setze(int fd, int befehl, short art, off_t start, off_t laenge) {
  struct flock fl {};
  fl.l_type = art;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = laenge;
  fl.l_pid = 0;
  int r;
  // EINTR only means a signal cut the call short, so the call is repeated rather than reported.
  do {
    r = ::fcntl(fd, befehl, &fl);
  } while (r == -1 && errno == EINTR);
  return r;
}

}  // namespace

bool versuche(int fd, off_t start, off_t laenge, bool exklusiv) {
  if (setze(fd, F_OFD_SETLK, exklusiv ? F_WRLCK : F_RDLCK, start, laenge) == 0) return true;
  // Either errno value means another holder has a conflicting lock; any other failure is thrown.
  if (errno == EAGAIN || errno == EACCES) return false;
  throw std::system_error(errno, std::generic_category(), "fcntl");
}

void warte(int fd, off_t start, off_t laenge, bool exklusiv) {
  if (setze(fd, F_OFD_SETLKW, exklusiv ? F_WRLCK : F_RDLCK, start, laenge) != 0)
    throw std::system_error(errno, std::generic_category(), "fcntl");
}

void loese(int fd, off_t start, off_t laenge) { setze(fd, F_OFD_SETLK, F_UNLCK, start, laenge); }

bool nutzung(int fd, bool exklusiv) {
  int r;
  do {
    r = ::flock(fd, (exklusiv ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (r == -1 && errno == EINTR);
  if (r == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  // These mean the file system has no flock, which counts as free.
  if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return true;
  throw std::system_error(errno, std::generic_category(), "flock");
}

}  // namespace plat::tables::sperren
