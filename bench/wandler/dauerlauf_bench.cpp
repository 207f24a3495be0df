// Wear: 1 000 conversions in a row through the Writer launcher and the warm
// converter (the test form with its fields and the test letter, by turns), as
// the system starts them. Every 100 conversions it prints what the service's
// status says of the memory: the service's own and LibreOffice's resident
// memory, LibreOffice's process (a new one after each renewal, every 200
// conversions by default), and the median time of those 100 conversions.
//
//   build/bench/wandler/bench_wandler_dauerlauf                 (1 000 conversions)
//   build/bench/wandler/bench_wandler_dauerlauf --benchmark_filter=/300
//
// Counters: "angekommen" the PDFs that arrived (all of them, or the run is an
// error), "Dienst_MB_max" and "LibreOffice_MB_max" the largest resident memory
// seen. Needs LibreOffice and python3-uno; ends the service by its command.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "testing/dateien/temp_ordner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kFelder =
    "pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}";

// Runs argv and returns its exit status and standard output.
int starte(const std::vector<std::string>& argv, std::string* ausgabe = nullptr) {
  std::vector<char*> a;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  int rohr[2];
  if (::pipe(rohr) != 0) return -1;
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
  posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
  pid_t pid = -1;
  int status = -1;
  if (posix_spawn(&pid, a[0], &aktionen, nullptr, a.data(), environ) == 0) {
    ::close(rohr[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(rohr[0], buf, sizeof buf)) > 0;)
      if (ausgabe) ausgabe->append(buf, static_cast<std::size_t>(n));
    ::waitpid(pid, &status, 0);
  } else {
    ::close(rohr[1]);
  }
  ::close(rohr[0]);
  posix_spawn_file_actions_destroy(&aktionen);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Speicher {
  double dienst_mb = 0, office_mb = 0;
  long office_pid = 0;
};

// What the service's status says of the memory.
Speicher speicher(const std::string& swriter) {
  std::string status;
  starte({swriter, "--wandler", "status"}, &status);
  Speicher s;
  std::smatch m;
  if (std::regex_search(status, m, std::regex(R"(Prozess \d+, (\d+) MB Speicher\))")))
    s.dienst_mb = std::stod(m[1]);
  if (std::regex_search(status, m,
                        std::regex(R"(LibreOffice: Prozess (\d+), \d+ Umwandlungen, (\d+) MB)"))) {
    s.office_pid = std::stol(m[1]);
    s.office_mb = std::stod(m[2]);
  }
  return s;
}

void Dauerlauf(benchmark::State& state) {
  bt::test::TempOrdner tmp;
  const std::string befehl = "BT_PDF_BETRACHTER=/bin/true bash " BT_SOURCE_DIR
                             "/scripts/install-launchers.sh '" +
                             tmp / "c" + "' '" + tmp / "keine-daten" + "' >/dev/null";
  const std::string swriter = tmp / "c/Program Files/LibreOffice/program/swriter.exe";
  if (std::system(befehl.c_str()) != 0 || !fs::exists(swriter)) {
    state.SkipWithError("LibreOffice or the launchers are missing");
    return;
  }
  fs::copy(BT_SOURCE_DIR "/tests/data/konverter", tmp / "DERA");
  ::setenv("BT_WANDLER_ORDNER", (tmp / "wandler").c_str(), 1);
  ::setenv("BT_WANDLER_LEERLAUF", "600", 1);
  ::unsetenv("BT_WANDLER");
  if (starte({swriter, "--wandler", "start"}) != 0) {
    state.SkipWithError("the converter service does not start");
    return;
  }
  const auto anzahl = static_cast<int>(state.range(0));
  int angekommen = 0;
  double dienst_max = 0, office_max = 0;
  std::fprintf(stderr, "%8s %10s %14s %10s %12s\n", "nach", "Dienst_MB", "LibreOffice_MB",
               "Prozess", "Median_ms");
  for (auto _ : state) {
    std::vector<double> zeiten;
    for (int i = 1; i <= anzahl; ++i) {
      const bool formular = i % 2 != 0;
      const std::string quelle = tmp / (formular ? "DERA/antrag.html" : "DERA/brief.html");
      const std::string ziel = tmp / (formular ? "aus/antrag.pdf" : "aus/brief.pdf");
      fs::remove(ziel);
      const auto beginn = std::chrono::steady_clock::now();
      const int rc =
          starte({swriter, "--headless", "--convert-to",
                  formular ? kFelder : "pdf:writer_pdf_Export", "--outdir", tmp / "aus", quelle});
      zeiten.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count());
      if (rc == 0 && fs::exists(ziel)) ++angekommen;
      if (i % 100 == 0) {
        const Speicher s = speicher(swriter);
        dienst_max = std::max(dienst_max, s.dienst_mb);
        office_max = std::max(office_max, s.office_mb);
        std::nth_element(zeiten.begin(), zeiten.begin() + zeiten.size() / 2, zeiten.end());
        std::fprintf(stderr, "%8d %10.0f %14.0f %10ld %12.0f\n", i, s.dienst_mb, s.office_mb,
                     s.office_pid, 1000 * zeiten[zeiten.size() / 2]);
        zeiten.clear();
      }
    }
  }
  starte({swriter, "--wandler", "stop"});
  if (angekommen != anzahl)
    state.SkipWithError(("only " + std::to_string(angekommen) + " PDFs arrived").c_str());
  state.counters["angekommen"] = angekommen;
  state.counters["Dienst_MB_max"] = dienst_max;
  state.counters["LibreOffice_MB_max"] = office_max;
}

BENCHMARK(Dauerlauf)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
