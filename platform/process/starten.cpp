// Starting host processes: detached ones with posix_spawn, waited-for ones
// with fork and exec.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/programm.h"

extern char** environ;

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

void fuehre_aus(char* const* argv, bool im_pfad, int meldung_fd) {
  // Signals: a mask or ignored signals of the caller must not reach the program.
  sigset_t leer;
  sigemptyset(&leer);
  ::sigprocmask(SIG_SETMASK, &leer, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &standard, nullptr);
  if (im_pfad)
    ::execvp(argv[0], argv);
  else
    ::execv(argv[0], argv);
  melde_und_ende(meldung_fd, errno);
}

// Which standard streams a spawned program gets: /dev/null for all three, or
// /dev/null for input and output and the caller's standard error (what a
// launcher says about a failure reaches the caller's console).
enum class Stroeme { Keine, NurFehler };

// Starts a program without copying the caller: posix_spawn (which does not
// duplicate the caller's memory as fork does, so a large host starts a program
// in a fraction of the time) in a session of its own, signals as a new program
// expects them. Returns the errno of a failed start, 0 with `kind` set.
int spawne(char* const* argv, bool im_pfad, Stroeme stroeme, pid_t& kind) {
  posix_spawn_file_actions_t aktionen;
  posix_spawnattr_t attribute;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawnattr_init(&attribute);
  for (int fd = 0; fd <= (stroeme == Stroeme::Keine ? 2 : 1); ++fd)
    posix_spawn_file_actions_addopen(&aktionen, fd, "/dev/null", O_RDWR, 0);
  sigset_t leer, standard;
  sigemptyset(&leer);
  sigemptyset(&standard);
  sigaddset(&standard, SIGPIPE);
  posix_spawnattr_setsigmask(&attribute, &leer);
  posix_spawnattr_setsigdefault(&attribute, &standard);
  posix_spawnattr_setflags(&attribute,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  kind = -1;
  const int fehler = im_pfad ? ::posix_spawnp(&kind, argv[0], &aktionen, &attribute, argv, environ)
                             : ::posix_spawn(&kind, argv[0], &aktionen, &attribute, argv, environ);
  posix_spawnattr_destroy(&attribute);
  posix_spawn_file_actions_destroy(&aktionen);
  return fehler;
}

// A thread reaps the program when it ends, so it never becomes a zombie and
// the caller does not wait.
void ernte_spaeter(pid_t kind) {
  std::thread([kind] {
    int status = 0;
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// A detached start: the standard streams on /dev/null.
int starte_abgeloest(char* const* argv, bool im_pfad) {
  pid_t kind = -1;
  const int fehler = spawne(argv, im_pfad, Stroeme::Keine, kind);
  if (fehler == 0) ernte_spaeter(kind);
  return ergebnis_von(fehler);
}

// Waiting: the program shares the caller's streams; fork and exec, with the
// exec's failure reported back through a pipe that closes on a successful exec.
// Returns the errno of a failed start, else 0 once the program has ended, its
// wait status in `status`.
int starte_wartend(char* const* argv, bool im_pfad, int& status) {
  int meldung[2];
  if (::pipe2(meldung, O_CLOEXEC) != 0) return EAGAIN;
  const pid_t kind = ::fork();
  if (kind < 0) {
    const int fehler = errno;
    ::close(meldung[0]);
    ::close(meldung[1]);
    return fehler;
  }
  if (kind == 0) {
    ::close(meldung[0]);
    fuehre_aus(argv, im_pfad, meldung[1]);
  }
  ::close(meldung[1]);
  int fehler = 0;
  ssize_t gelesen;
  do {
    gelesen = ::read(meldung[0], &fehler, sizeof fehler);
  } while (gelesen < 0 && errno == EINTR);
  ::close(meldung[0]);
  if (gelesen != static_cast<ssize_t>(sizeof fehler)) fehler = 0;  // closed by the exec

  status = 0;
  while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
  }
  return fehler;
}

bool gut_beendet(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// The argument vector as exec takes it, pointing into `kopie`.
std::vector<char*> zeiger_auf(std::vector<std::string>& kopie) {
  std::vector<char*> zeiger;
  zeiger.reserve(kopie.size() + 1);
  for (std::string& a : kopie) zeiger.push_back(a.data());
  zeiger.push_back(nullptr);
  return zeiger;
}

}  // namespace

int starte_host(const std::vector<std::string>& argv, bool asynchron, bool im_pfad) {
  if (argv.empty()) return kNichtGefunden;
  // Everything the child needs is prepared before fork.
  std::vector<std::string> kopie = argv;
  const std::vector<char*> zeiger = zeiger_auf(kopie);
  if (asynchron) return starte_abgeloest(zeiger.data(), im_pfad);
  int status = 0;
  return ergebnis_von(starte_wartend(zeiger.data(), im_pfad, status));
}

int starte_host_mit_antwort(const std::vector<std::string>& argv, std::chrono::milliseconds grenze,
                            bool im_pfad) {
  if (argv.empty()) return kNichtGefunden;
  std::vector<std::string> kopie = argv;
  const std::vector<char*> zeiger = zeiger_auf(kopie);

  if (grenze == kBisZumEnde) {
    int status = 0;
    const int fehler = starte_wartend(zeiger.data(), im_pfad, status);
    if (fehler != 0) return ergebnis_von(fehler);
    return gut_beendet(status) ? kGestartet : kProgrammFehler;
  }

  // Detached, and looked at until it ends or the bound has passed; one that
  // still runs then is reaped later.
  pid_t kind = -1;
  const int fehler = spawne(zeiger.data(), im_pfad, Stroeme::NurFehler, kind);
  if (fehler != 0) return ergebnis_von(fehler);
  const auto ende = std::chrono::steady_clock::now() + grenze;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(kind, &status, WNOHANG);
    if (r == kind) return gut_beendet(status) ? kGestartet : kProgrammFehler;
    if (r < 0 && errno != EINTR) return kGestartet;
    if (std::chrono::steady_clock::now() >= ende) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ernte_spaeter(kind);
  return kGestartet;
}

}  // namespace plat::process
