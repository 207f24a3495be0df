#include "einvoice/pruefen/pruefdienst.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/text/codepage.h"

extern char** environ;

namespace einvoice::pruefen {

namespace {

plat::Fehler dienst_fehler(const std::string& was) {
  return plat::fehler(
      plat::FehlerArt::Programm,
      plat::text::convert_lossy("Der Prüfdienst (Java mit Saxon-HE) " + was + ".",
                                plat::text::CodePage::Utf8, plat::text::CodePage::Cp850));
}

}  // namespace

plat::Ergebnis<std::unique_ptr<Dienst>> Dienst::starte(const std::filesystem::path& java,
                                                       const std::filesystem::path& saxon,
                                                       const std::filesystem::path& dienst) {
  int zu_kind[2];
  int von_kind[2];
  if (::pipe2(zu_kind, O_CLOEXEC) != 0) return dienst_fehler("konnte nicht gestartet werden");
  if (::pipe2(von_kind, O_CLOEXEC) != 0) {
    ::close(zu_kind[0]);
    ::close(zu_kind[1]);
    return dienst_fehler("konnte nicht gestartet werden");
  }
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, zu_kind[0], 0);
  posix_spawn_file_actions_adddup2(&aktionen, von_kind[1], 1);
  posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
  const std::string klassenpfad = saxon.string() + ":" + dienst.string();
  std::vector<std::string> argumente = {java.string(), "-XX:+UseSerialGC", "-Xss8m",
                                        "-cp",         klassenpfad,        "Pruefdienst"};
  std::vector<char*> argv;
  argv.reserve(argumente.size() + 1);
  for (auto& a : argumente) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, java.c_str(), &aktionen, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  ::close(zu_kind[0]);
  ::close(von_kind[1]);
  if (rc != 0) {
    ::close(zu_kind[1]);
    ::close(von_kind[0]);
    return dienst_fehler("konnte nicht gestartet werden (" + java.string() + ")");
  }
  std::unique_ptr<Dienst> d(new Dienst);
  d->pid_ = pid;
  d->ein_ = zu_kind[1];
  d->aus_ = von_kind[0];
  // Java's start on a busy machine takes a few seconds; a minute means it hangs.
  plat::Ergebnis<std::string> bereit =
      d->lies_zeile(std::chrono::steady_clock::now() + std::chrono::seconds(60));
  if (!bereit || *bereit != "BEREIT") {
    return dienst_fehler("meldet sich nicht (" + java.string() + " -cp " + klassenpfad + ")");
  }
  return d;
}

Dienst::~Dienst() { beende(); }

void Dienst::beende() {
  if (ein_ >= 0) ::close(ein_);
  ein_ = -1;
  if (pid_ > 0) {
    // Its input closed, the service ends by itself; give it a moment, then end it.
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      ::usleep(20000);
    }
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  if (aus_ >= 0) ::close(aus_);
  aus_ = -1;
}

plat::Ergebnis<std::string> Dienst::lies_zeile(std::chrono::steady_clock::time_point bis) {
  for (;;) {
    if (auto nl = puffer_.find('\n'); nl != std::string::npos) {
      std::string zeile = puffer_.substr(0, nl);
      puffer_.erase(0, nl + 1);
      return zeile;
    }
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
        bis - std::chrono::steady_clock::now());
    if (rest.count() <= 0) return dienst_fehler("antwortet nicht in der vorgesehenen Zeit");
    pollfd p{aus_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(rest.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;  // the deadline is checked above
    char stueck[8192];
    const ssize_t n = ::read(aus_, stueck, sizeof stueck);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return dienst_fehler("hat sich unerwartet beendet");
    puffer_.append(stueck, static_cast<std::size_t>(n));
  }
}

plat::Ergebnis<std::vector<std::string>> Dienst::frage(const std::string& zeile,
                                                       std::chrono::milliseconds grenze) {
  if (pid_ <= 0) return dienst_fehler("läuft nicht mehr");
  const std::string auftrag = zeile + "\n";
  // A service that died gives EPIPE here, not a signal that ends the program.
  struct sigaction still {};
  struct sigaction vorher {};
  still.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &still, &vorher);
  std::size_t geschrieben = 0;
  while (geschrieben < auftrag.size()) {
    const ssize_t n = ::write(ein_, auftrag.data() + geschrieben, auftrag.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    geschrieben += static_cast<std::size_t>(n);
  }
  ::sigaction(SIGPIPE, &vorher, nullptr);
  if (geschrieben < auftrag.size()) {
    beende();
    return dienst_fehler("hat sich unerwartet beendet");
  }
  const auto bis = std::chrono::steady_clock::now() + grenze;
  std::vector<std::string> antwort;
  for (;;) {
    plat::Ergebnis<std::string> z = lies_zeile(bis);
    if (!z) {
      beende();
      return std::move(z).fehler();
    }
    if (*z == "ENDE") return antwort;
    antwort.push_back(std::move(*z));
  }
}

}  // namespace einvoice::pruefen
