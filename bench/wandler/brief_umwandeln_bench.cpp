// One letter to a PDF on disk, cold (an instance started for the call) and warm (the
// instance that stays running): the letter's HTML through the swriter.exe launcher as
// the system starts it, until the launcher ends with the PDF in place. (HTML_Brief_1
// itself: html_brief_bench.cpp.)
// Medians of the iterations. Counters: "LibreOffice" is the time the converter spent in
// LibreOffice (loading, storing, for cold also starting and ending it), "eigen" the rest
// (the launcher's start, for cold Python's too, the handoff), "eigen_anteil" that rest as
// a share of the whole.
//
// Needs LibreOffice and python3-uno; ends the warm instance by its process id.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/wandler/referenz.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/wandler_dienst.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Lauf {
  int rc = -1;
  std::string fehler;  // standard error
};

// Runs argv with the environment plus `zusatz`, standard error into a string.
Lauf starte(const std::vector<std::string>& argv, const std::vector<std::string>& zusatz) {
  std::vector<std::string> umgebung;
  for (char** e = environ; *e; ++e) umgebung.emplace_back(*e);
  umgebung.insert(umgebung.end(), zusatz.begin(), zusatz.end());
  std::vector<char*> a, u;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  for (const auto& s : umgebung) u.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  u.push_back(nullptr);
  int rohr[2];
  if (::pipe(rohr) != 0) return {};
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 2);
  posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
  pid_t pid = -1;
  Lauf lauf;
  if (posix_spawn(&pid, a[0], &aktionen, nullptr, a.data(), u.data()) == 0) {
    ::close(rohr[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(rohr[0], buf, sizeof buf)) > 0;) lauf.fehler.append(buf, n);
    int status = 0;
    ::waitpid(pid, &status, 0);
    lauf.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    ::close(rohr[1]);
  }
  ::close(rohr[0]);
  posix_spawn_file_actions_destroy(&aktionen);
  return lauf;
}

// "... davon LibreOffice 0.123 s" from the converter's report.
double libreoffice_sekunden(const std::string& bericht) {
  const auto p = bericht.find("davon LibreOffice ");
  return p == std::string::npos ? 0.0 : std::atof(bericht.c_str() + p + 18);
}

class Umgebung {
 public:
  Umgebung() {
    const std::string befehl = "BT_PDF_BETRACHTER=/bin/true bash " BT_SOURCE_DIR
                               "/scripts/install-launchers.sh '" +
                               tmp_.pfad() + "/c' '" + tmp_.pfad() + "/keine-daten' >/dev/null";
    ok_ = std::system(befehl.c_str()) == 0 && fs::exists(swriter());
    fs::copy(BT_SOURCE_DIR "/tests/data/konverter", tmp_ / "DERA");
    // The demo letter as the runner's letter file, in the program's code page.
    fs::create_directories(tmp_ / "c/DERA");
    const std::string umwandeln = "iconv -f CP1252 -t CP850 " BT_SOURCE_DIR
                                  "/tests/data/brief/expected.txt > '" +
                                  tmp_.pfad() + "/c/DERA/brief.txt'";
    ok_ = ok_ && std::system(umwandeln.c_str()) == 0;
  }
  ~Umgebung() { bt::test::beende_wandler_dienst(tmp_ / "wandler"); }
  bool ok() const { return ok_; }
  std::string swriter() const { return tmp_ / "c/Program Files/LibreOffice/program/swriter.exe"; }
  Lauf brief(bool kalt) {
    std::vector<std::string> zusatz = {"BT_WANDLER_ORDNER=" + (tmp_ / "wandler"),
                                       "BT_WANDLER_ZEITEN=1", "BT_WANDLER_LEERLAUF=120"};
    if (kalt) zusatz.push_back("BT_WANDLER=kalt");
    return starte({swriter(), "--headless", "--convert-to", "pdf:writer_pdf_Export", "--outdir",
                   tmp_ / "DERA", tmp_ / "DERA/brief.html"},
                  zusatz);
  }

 private:
  bt::test::TempOrdner tmp_;
  bool ok_ = false;
};

void Brief(benchmark::State& state, bool kalt) {
  Umgebung u;
  if (!u.ok()) {
    state.SkipWithError("LibreOffice or the launchers are missing");
    return;
  }
  if (!kalt) u.brief(false);  // starts the warm instance
  std::vector<double> lo, gesamt, eigen, anteil;
  for (auto _ : state) {
    const auto beginn = std::chrono::steady_clock::now();
    const Lauf lauf = u.brief(kalt);
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    if (lauf.rc != 0) {
      state.SkipWithError(("conversion failed: " + lauf.fehler).c_str());
      return;
    }
    state.SetIterationTime(t);
    gesamt.push_back(t);
    lo.push_back(libreoffice_sekunden(lauf.fehler));
    eigen.push_back(t - lo.back());
    anteil.push_back(100 * eigen.back() / t);
  }
  using bt::bench::median;
  state.counters["gesamt_ms"] = 1000 * median(gesamt);
  state.counters["LibreOffice_ms"] = 1000 * median(lo);
  state.counters["eigen_ms"] = 1000 * median(eigen);
  state.counters["eigen_anteil_%"] = median(anteil);
}

BENCHMARK_CAPTURE(Brief, kalt, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(Brief, warm, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace
