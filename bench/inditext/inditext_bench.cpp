// Choose -> PDF on disk: the demo form (the two-page grave application) chosen
// in the document driver for demo case 1001 until its fillable PDF stands in
// the case folder, with the warm converter, wall time. Split into
//   ours         the driver, the layout and the HTML until the office suite is
//                started (measured with a stand-in at the Writer path that notes
//                the moment it starts; its sleeps on a virtual clock),
//   LibreOffice  the conversion as the converter reports it (the same HTML
//                through the launcher with BT_WANDLER_ZEITEN=1),
//   launcher     the rest: shell, Python start and handoff to the warm instance.
//
//   build/bench/inditext/bench_inditext
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "docgen/drivers/inditext.h"
#include "docgen/host/host_daten.h"
#include "docgen/vorlagen/vorlagenfunktionen.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/ui/benutzer.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/wandler_dienst.h"

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::system_clock;

const std::string kWriter = "c/Program Files/LibreOffice/program/swriter.exe";

class Buero {
 public:
  Buero() {
    ::setenv("BT_WANDLER_ORDNER", (tmp_ / "wandler").c_str(), 1);
    ::setenv("BT_WANDLER_LEERLAUF", "300", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    fs::copy(BT_BINARY_DIR "/demo/data", daten(), fs::copy_options::recursive);
    fs::remove_all(daten() + "/Scans");
    fs::create_directories(tmp_ / "c/DERA");
    const std::string befehl =
        "BT_PDF_BETRACHTER=/bin/true BT_MAILPROGRAMM=/bin/true bash " BT_SOURCE_DIR
        "/scripts/install-launchers.sh '" +
        tmp_ / "c" + "' '" + daten() + "' >/dev/null";
    ok_ = std::system(befehl.c_str()) == 0 && fs::exists(tmp_ / kWriter);
    if (!ok_) return;
    fs::copy_file(tmp_ / kWriter, tmp_ / "swriter.echt");
    plat::files::setze_laufwerk('C', tmp_ / "c");
    docgen::registriere_vorlagenfunktionen();
    docgen::HostAufruf aufruf;
    aufruf.datenordner = daten();
    aufruf.fall = 1001;
    host_.emplace(aufruf);
  }
  ~Buero() {
    host_.reset();
    bt::test::beende_wandler_dienst(tmp_ / "wandler");
  }
  bool ok() const { return ok_; }
  std::string daten() const { return tmp_ / "daten"; }
  std::string ordner() const { return daten() + "/Scans/Dokumente/001001/Grabantrag"; }

  // The real launcher, or a stand-in that notes when it starts.
  void echter_writer(bool echt) {
    const std::string ziel = tmp_ / kWriter;
    fs::remove(ziel);
    if (echt) {
      fs::copy_file(tmp_ / "swriter.echt", ziel);
    } else {
      std::ofstream(ziel) << "#!/bin/sh\ndate +%s%N > '" << (tmp_ / "start") << "'\n";
      fs::permissions(ziel, fs::perms::owner_all);
    }
  }
  // Chooses the demo form; false when the driver gave up.
  // Removes the documents of the run before, so that no question comes.
  void raeume_auf() {
    for (int i = 0; i < 100; ++i) {
      std::error_code ec;
      fs::remove_all(daten() + "/Scans", ec);
      if (!fs::exists(daten() + "/Scans")) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool waehle() {
    plat::ui::SkriptBenutzer benutzer;
    benutzer.waehle(2);
    benutzer.antworte(false);
    plat::ui::BenutzerWechsel wechsel(benutzer);
    return docgen::Inditext_1(nullptr, plat::rt::Value("F\\"));
  }
  // The delivery's further conversion (the form as ODT) goes to the same warm
  // instance after the PDF; the next measurement waits until it is through.
  void warte_auf_odt() const {
    for (int i = 0; i < 500; ++i) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(ordner(), ec))
        if (e.path().extension() == ".odt") return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Seconds since the epoch when the stand-in started.
  double start() const {
    long long ns = 0;
    for (int i = 0; i < 500 && ns == 0; ++i) {
      std::ifstream f(tmp_ / "start");
      if (!(f >> ns)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fs::remove(tmp_ / "start");
    return static_cast<double>(ns) / 1e9;
  }
  // LibreOffice's share of converting the form's HTML, as the converter reports it.
  double libreoffice_sekunden() {
    std::string html;
    for (const auto& e : fs::directory_iterator(ordner()))
      if (e.path().extension() == ".html") html = e.path();
    // The real launcher stands at its path now (it calls wandler.py beside it).
    const std::string befehl = "cd '" + ordner() + "' && BT_WANDLER_ZEITEN=1 '" + (tmp_ / kWriter) +
                               "' --headless --convert-to "
                               "'pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\","
                               "\"value\":\"true\"}}' --outdir '" +
                               tmp_ / "nochmal" + "' '" + html + "' 2>&1";
    std::FILE* p = ::popen(befehl.c_str(), "r");
    std::string aus;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) aus.append(buf, n);
    ::pclose(p);
    const auto stelle = aus.find("davon LibreOffice ");
    if (stelle == std::string::npos) std::fprintf(stderr, "%s\n", aus.c_str());
    return stelle == std::string::npos ? 0.0 : std::atof(aus.c_str() + stelle + 18);
  }

 private:
  bt::test::TempOrdner tmp_;
  bool ok_ = false;
  std::optional<docgen::HostDaten> host_;
};

double jetzt() { return std::chrono::duration<double>(Uhr::now().time_since_epoch()).count(); }

void WaehlenBisPdf(benchmark::State& state) {
  Buero b;
  if (!b.ok()) {
    state.SkipWithError("LibreOffice or the launchers are missing");
    return;
  }
  b.echter_writer(true);
  b.raeume_auf();
  b.waehle();  // starts the warm instance
  b.warte_auf_odt();
  double gesamt = 0, unser = 0, lo = 0;
  for (auto _ : state) {
    // Ours: up to the start of the office suite; the delivery's waits cost nothing.
    b.echter_writer(false);
    {
      plat::process::VirtuelleUhr virtuell(Uhr::now());
      plat::process::UhrWechsel wechsel(virtuell);
      b.raeume_auf();
      const double t0 = jetzt();
      b.waehle();
      unser += b.start() - t0;
    }
    // The whole way: from the choice until the PDF is on disk.
    b.echter_writer(true);
    std::atomic<bool> fertig{false};
    std::atomic<double> da{0};
    const std::string pdf_muster = b.ordner();
    b.raeume_auf();
    const double t0 = jetzt();
    std::thread waechter([&] {
      while (!fertig) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(pdf_muster, ec))
          if (e.path().extension() == ".pdf" && da == 0) da = jetzt();
        if (da != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const bool ok = b.waehle();
    fertig = true;
    waechter.join();
    if (!ok || da == 0) {
      state.SkipWithError("no PDF");
      break;
    }
    const double t = da - t0;
    gesamt += t;
    state.SetIterationTime(t);
    b.warte_auf_odt();
    lo += b.libreoffice_sekunden();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["gesamt_ms"] = gesamt / n * 1e3;
  state.counters["unser_ms"] = unser / n * 1e3;
  state.counters["libreoffice_ms"] = lo / n * 1e3;
  state.counters["starter_ms"] = (gesamt - unser - lo) / n * 1e3;
  state.counters["unser_anteil_pct"] = unser / gesamt * 100;
}
BENCHMARK(WaehlenBisPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
