// Starting host processes: fork and exec, with the exec's failure reported
// back through a pipe that closes on a successful exec.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/process/programm.h"

namespace plat::process {
namespace {

int ergebnis_von(int fehler) {
  switch (fehler) {
    case 0:
      return kGestartet;
    case ENOENT:
    case ENOTDIR:
      return kNichtGefunden;
    case EACCES:
    case EPERM:
      return kZugriffVerweigert;
    case ENOEXEC:
    case ELIBBAD:
      return kKeinProgramm;
    default:
      return kStartFehler;
  }
}

// In the child, before exec: only async-signal-safe calls from here on.
void melde_und_ende(int meldung_fd, int fehler) {
  (void)!::write(meldung_fd, &fehler, sizeof fehler);
  ::_exit(127);
}

void fuehre_aus(char* const* argv, bool im_pfad, bool abgeloest, int meldung_fd) {
  // Signals: a mask or ignored signals of the caller must not reach the program.
  sigset_t leer;
  sigemptyset(&leer);
  ::sigprocmask(SIG_SETMASK, &leer, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &standard, nullptr);
  if (abgeloest) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (null > 2) ::close(null);
    }
  }
  if (im_pfad)
    ::execvp(argv[0], argv);
  else
    ::execv(argv[0], argv);
  melde_und_ende(meldung_fd, errno);
}

}  // namespace

int starte_host(const std::vector<std::string>& argv, bool asynchron, bool im_pfad) {
  if (argv.empty()) return kNichtGefunden;
  // Everything the child needs is prepared before fork.
  std::vector<std::string> kopie = argv;
  std::vector<char*> zeiger;
  zeiger.reserve(kopie.size() + 1);
  for (std::string& a : kopie) zeiger.push_back(a.data());
  zeiger.push_back(nullptr);

  int meldung[2];
  if (::pipe2(meldung, O_CLOEXEC) != 0) return kStartFehler;
  const pid_t kind = ::fork();
  if (kind < 0) {
    ::close(meldung[0]);
    ::close(meldung[1]);
    return kStartFehler;
  }
  if (kind == 0) {
    ::close(meldung[0]);
    if (asynchron) {
      // A second fork detaches the program: its parent ends at once, so the
      // caller reaps it here and the program is adopted by init.
      ::setsid();
      const pid_t enkel = ::fork();
      if (enkel < 0) melde_und_ende(meldung[1], errno);
      if (enkel > 0) ::_exit(0);
    }
    fuehre_aus(zeiger.data(), im_pfad, asynchron, meldung[1]);
  }
  ::close(meldung[1]);
  int fehler = 0;
  ssize_t gelesen;
  do {
    gelesen = ::read(meldung[0], &fehler, sizeof fehler);
  } while (gelesen < 0 && errno == EINTR);
  ::close(meldung[0]);
  if (gelesen != static_cast<ssize_t>(sizeof fehler)) fehler = 0;  // closed by the exec

  int status = 0;
  while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
  }
  return ergebnis_von(fehler);
}

}  // namespace plat::process
