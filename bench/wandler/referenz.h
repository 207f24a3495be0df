// What the converter benchmarks share: LibreOffice's own warm conversion of a
// document as their yardstick (referenz.py, an instance of its own, asked
// between the benchmark's own runs), the converter's report of a conversion
// (BT_WANDLER_ZEITEN set to a file), and medians.
#pragma once

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bt::bench {

inline double median(std::vector<double> werte) {
  if (werte.empty()) return 0;
  std::sort(werte.begin(), werte.end());
  const std::size_t n = werte.size();
  return n % 2 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2;
}

// LibreOffice alone (referenz.py with its own instance and profile), asked for
// one conversion at a time between the benchmark's own runs.
class Referenz {
 public:
  explicit Referenz(const std::string& profil) {
    int hin[2], her[2];
    if (::pipe(hin) != 0 || ::pipe(her) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(hin[0], 0);
      ::dup2(her[1], 1);
      ::close(hin[1]);
      ::close(her[0]);
      // argv[0] is the full path: given a bare "python3", Python finds its
      // prefix through PATH, and a python3 there without python3-uno wins.
      ::execl("/usr/bin/python3", "/usr/bin/python3", BT_SOURCE_DIR "/bench/wandler/referenz.py",
              profil.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(hin[0]);
    ::close(her[1]);
    schreiben_ = ::fdopen(hin[1], "w");
    lesen_ = ::fdopen(her[0], "r");
    ok_ = zeile() == "bereit";
  }
  ~Referenz() {
    if (schreiben_) std::fclose(schreiben_);  // the script ends its LibreOffice
    if (lesen_) std::fclose(lesen_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  Referenz(const Referenz&) = delete;
  Referenz& operator=(const Referenz&) = delete;

  bool ok() const { return ok_; }
  // Seconds LibreOffice takes to load `html` and store it as a PDF; 0 on failure.
  double sekunden(const std::string& html) {
    if (!ok_) return 0;
    // The converter service closes its document after it has answered: that
    // close must not fall into LibreOffice's own figure.
    ::usleep(200'000);
    std::fprintf(schreiben_, "%s\n", html.c_str());
    std::fflush(schreiben_);
    return std::atof(zeile().c_str());
  }

 private:
  std::string zeile() {
    char puffer[256];
    if (!lesen_ || !std::fgets(puffer, sizeof puffer, lesen_)) return "";
    std::string z = puffer;
    while (!z.empty() && (z.back() == '\n' || z.back() == '\r')) z.pop_back();
    return z;
  }

  pid_t pid_ = -1;
  std::FILE* schreiben_ = nullptr;
  std::FILE* lesen_ = nullptr;
  bool ok_ = false;
};

// The moment a file named `name` is written or renamed into `ordner` (the
// converter renames its PDF into place), seen by a thread with an inotify
// instance of its own, so that the generator's own wait is left as it is.
class Ankunft {
 public:
  Ankunft(const std::string& ordner, std::string name) : name_(std::move(name)) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, ordner.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    faden_ = std::thread([this] { lauschen(); });
  }
  ~Ankunft() {
    ende_ = true;
    faden_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  Ankunft(const Ankunft&) = delete;
  Ankunft& operator=(const Ankunft&) = delete;

  // Forgets the last arrival (before each run).
  void vergiss() { zeit_ = 0; }
  // Seconds from `beginn` to the first arrival since vergiss(); 0 when none came.
  double seit(std::chrono::steady_clock::time_point beginn) const {
    const long long z = zeit_;
    return z == 0 ? 0
                  : std::chrono::duration<double>(
                        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(z)) - beginn)
                        .count();
  }

 private:
  void lauschen() {
    alignas(inotify_event) char puffer[4096];
    while (!ende_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const auto jetzt = std::chrono::steady_clock::now().time_since_epoch();
      const ssize_t n = ::read(fd_, puffer, sizeof puffer);
      for (ssize_t i = 0; i < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(puffer + i);
        if (e->len > 0 && name_ == e->name && zeit_ == 0)
          zeit_ = std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt).count();
        i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  std::string name_;
  int fd_ = -1;
  std::atomic<bool> ende_{false};
  std::atomic<long long> zeit_{0};
  std::thread faden_;
};

// One line of the converter's report: "wandler: warm, gesamt 0.131 s, davon
// LibreOffice 0.120 s, Warteschlange 0.000 s, Beginn 1797148800.123456 [pdf]".
struct Bericht {
  bool warm = false;
  double gesamt = 0, libreoffice = 0, warteschlange = 0;
  double beginn = 0;  // when the launcher began, seconds since 1970
};

// The last line of the report file for a target of type `endung`.
inline std::optional<Bericht> lies_bericht(const std::string& datei, const std::string& endung) {
  std::ifstream f(datei);
  std::optional<Bericht> gefunden;
  for (std::string z; std::getline(f, z);) {
    if (z.size() < endung.size() + 2 ||
        z.compare(z.size() - endung.size() - 2, std::string::npos, "[" + endung + "]") != 0)
      continue;
    Bericht b;
    b.warm = z.rfind("wandler: warm", 0) == 0;
    const auto zahl = [&](const std::string& nach) {
      const std::size_t p = z.find(nach);
      return p == std::string::npos ? 0.0 : std::atof(z.c_str() + p + nach.size());
    };
    b.gesamt = zahl("gesamt ");
    b.libreoffice = zahl("davon LibreOffice ");
    b.warteschlange = zahl("Warteschlange ");
    b.beginn = zahl("Beginn ");
    gefunden = b;
  }
  return gefunden;
}

// The launcher writes its report after the answer, while the caller may have
// seen the file already: waits up to 2 s for the line.
inline std::optional<Bericht> warte_auf_bericht(const std::string& datei,
                                                const std::string& endung) {
  for (int i = 0; i < 200; ++i) {
    if (auto b = lies_bericht(datei, endung)) return b;
    ::usleep(10'000);
  }
  return std::nullopt;
}

// The runs of a benchmark that ends when the new PDF is in place, and the
// counters it reports (medians in ms; ratios to LibreOffice alone, asked right
// after each run).
struct PdfLaeufe {
  std::vector<double> bis_pdf, ganz, libreoffice, schlange, uebergabe, unser, nach_pdf, allein,
      paare, paare_ganz;

  // One run: `da` until the PDF was in place, `t` the whole call, `b` the
  // converter's report of it, `referenz` LibreOffice's own conversion.
  void nimm(double da, double t, const Bericht& b, double referenz) {
    bis_pdf.push_back(da);
    ganz.push_back(t);
    libreoffice.push_back(b.libreoffice);
    schlange.push_back(b.warteschlange);
    uebergabe.push_back(b.gesamt - b.libreoffice - b.warteschlange);
    unser.push_back(da - b.gesamt);
    nach_pdf.push_back(t - da);
    allein.push_back(referenz);
    paare.push_back(da / referenz);
    paare_ganz.push_back(t / referenz);
  }

  void melde(benchmark::State& state) const {
    state.counters["bis_pdf_ms"] = 1000 * median(bis_pdf);
    state.counters["gesamt_ms"] = 1000 * median(ganz);
    state.counters["referenz_ms"] = 1000 * median(allein);
    state.counters["verhaeltnis"] = median(paare);
    state.counters["verhaeltnis_gesamt"] = median(paare_ganz);
    state.counters["nach_pdf_ms"] = 1000 * median(nach_pdf);
    state.counters["libreoffice_ms"] = 1000 * median(libreoffice);
    state.counters["warteschlange_ms"] = 1000 * median(schlange);
    state.counters["uebergabe_ms"] = 1000 * median(uebergabe);
    state.counters["unser_ms"] = 1000 * median(unser);
  }
};

}  // namespace bt::bench
