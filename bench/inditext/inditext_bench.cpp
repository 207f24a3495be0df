// Choose -> PDF on disk: the demo form (the two-page grave application) chosen
// in the document driver for demo case 1001 until its fillable PDF stands in
// the case folder (which is there from before), wall time from the choice,
// against LibreOffice's own warm conversion of the same HTML measured in the
// same run (bench/wandler/referenz.py: an instance of its own, loaded hidden and
// stored over UNO). All figures are medians.
//
//   warm    the converter service running and warm;
//   kalt    no service running: the list window opens (the generator starts the
//           service in the background) and the entry is chosen 3 s later, as a
//           clerk would.
//
// Counters (ms): "warm", "kalt", "referenz"; "warm_verhaeltnis" the median of
// warm / referenz of each run and the conversion asked right after it,
// "kalt_zu_warm" the median of each cold run over the two warm runs just before
// it (the machine is shared: the runs compared see the same load); the split of warm, from
// the converter's report of the same run: "unser" from the choice until the Writer launcher begins
// (the driver, the layout of 45 fields, the HTML, the launcher's start), "warteschlange" and
// "libreoffice" as the converter service reports them, "uebergabe" the rest (the launcher's request
// and the answer, the rename, the look for the file).
//
//   build/bench/inditext/bench_inditext
#include <benchmark/benchmark.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/wandler/referenz.h"
#include "docgen/drivers/inditext.h"
#include "docgen/funktionen/vorlagenfunktionen.h"
#include "docgen/host/host_daten.h"
#include "platform/files/dateiwaechter.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/ui/benutzer.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/wandler_dienst.h"

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::system_clock;
using bt::bench::median;

const std::string kWriter = "c/Program Files/LibreOffice/program/swriter.exe";

double jetzt() { return std::chrono::duration<double>(Uhr::now().time_since_epoch()).count(); }

// The clerk: chooses the grave application `bedenkzeit` after the list window
// has opened, answers No to the mail question, and notes the moment of the choice.
class Sachbearbeiter : public plat::ui::SkriptBenutzer {
 public:
  explicit Sachbearbeiter(std::chrono::milliseconds bedenkzeit) : bedenkzeit_(bedenkzeit) {
    waehle(2);
    antworte(false);
  }
  std::optional<int> vorgegebene_wahl(const std::string& fenster, const std::string& titel,
                                      const std::vector<std::string>& eintraege,
                                      void* besitzer) override {
    std::this_thread::sleep_for(bedenkzeit_);
    gewaehlt = jetzt();
    return SkriptBenutzer::vorgegebene_wahl(fenster, titel, eintraege, besitzer);
  }
  double gewaehlt = 0;

 private:
  std::chrono::milliseconds bedenkzeit_;
};

class Buero {
 public:
  Buero() {
    ::setenv("BT_WANDLER_ORDNER", (tmp_ / "wandler").c_str(), 1);
    ::setenv("BT_WANDLER_LEERLAUF", "600", 1);
    ::setenv("BT_WANDLER_ZEITEN", bericht().c_str(), 1);
    ::unsetenv("BT_WANDLER");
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
  std::string bericht() const { return tmp_ / "bericht.txt"; }
  std::string profil() const { return tmp_ / "referenz-profil"; }

  // The service, through the launcher's own command ("start" returns when
  // LibreOffice is ready).
  void wandler(const std::string& was) {
    const std::string befehl = "'" + (tmp_ / kWriter) + "' --wandler " + was + " >/dev/null";
    if (std::system(befehl.c_str()) != 0 && was == "start") ok_ = false;
  }
  // The documents of the run before go (the yardstick's copy stays), the case
  // folder stays: no question comes.
  void raeume_auf() {
    std::error_code ec;
    fs::create_directories(ordner(), ec);
    for (const auto& e : fs::directory_iterator(ordner(), ec))
      if (e.path().filename().string().rfind("referenz", 0) != 0) fs::remove_all(e.path(), ec);
    fs::remove(bericht(), ec);
  }
  std::string datei(const std::string& endung) const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ordner(), ec))
      if (e.path().extension() == endung && e.path().filename().string()[0] != '.' &&
          e.path().filename().string().rfind("referenz", 0) != 0)
        return e.path();
    return "";
  }
  // Chooses the demo form after `bedenkzeit`; the seconds from the choice until
  // the PDF is on disk (0 when none came).
  double waehle_bis_pdf(std::chrono::milliseconds bedenkzeit, double* gewaehlt = nullptr) {
    raeume_auf();
    Sachbearbeiter sachbearbeiter(bedenkzeit);
    std::atomic<bool> fertig{false};
    std::atomic<double> da{0};
    // Woken by the file system, so the moment the PDF is renamed into place is seen.
    std::thread waechter([&] {
      plat::files::DateiWaechter aenderungen(ordner() + "/x.pdf");
      while (!fertig && da == 0) {
        if (!datei(".pdf").empty()) da = jetzt();
        pollfd p{aenderungen.fd(), POLLIN, 0};
        ::poll(&p, 1, 5);
        aenderungen.leeren();
      }
    });
    {
      plat::ui::BenutzerWechsel wechsel(sachbearbeiter);
      docgen::Inditext_1(nullptr, plat::rt::Value("F\\"));
    }
    fertig = true;
    waechter.join();
    if (da == 0 && !datei(".pdf").empty()) da = jetzt();  // came as the driver returned
    warte_auf_odt();
    if (gewaehlt) *gewaehlt = sachbearbeiter.gewaehlt;
    return da == 0 ? 0 : da - sachbearbeiter.gewaehlt;
  }

 private:
  // The delivery's ODT copy goes to the same service after the PDF; the next
  // measurement waits until it is through.
  void warte_auf_odt() const {
    for (int i = 0; i < 1000 && datei(".odt").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  bt::test::TempOrdner tmp_;
  bool ok_ = false;
  std::optional<docgen::HostDaten> host_;
};

void WaehlenBisPdf(benchmark::State& state) {
  Buero b;
  if (!b.ok()) {
    state.SkipWithError("LibreOffice or the launchers are missing");
    return;
  }
  b.wandler("start");
  b.waehle_bis_pdf(std::chrono::milliseconds(0));  // the first form of the run
  bt::bench::Referenz referenz(b.profil());
  const std::string html = b.ordner() + "/referenz.html";  // beside it: the same relative paths
  fs::copy_file(b.datei(".html"), html);
  if (referenz.sekunden(html) <= 0) {
    state.SkipWithError("LibreOffice's own conversion failed");
    return;
  }
  std::vector<double> warm, kalt, unser, schlange, libreoffice, uebergabe, allein, paare,
      kalt_paare;
  for (auto _ : state) {
    // Rounds of two warm runs (each followed by LibreOffice alone) and one cold
    // run, so that the ratios compare runs that saw the same machine.
    for (int runde = 0; runde < 7; ++runde) {
      for (int i = 0; i < 2; ++i) {
        double gewaehlt = 0;
        const double t = b.waehle_bis_pdf(std::chrono::milliseconds(0), &gewaehlt);
        const auto bericht = bt::bench::warte_auf_bericht(b.bericht(), "pdf");
        if (t <= 0 || !bericht || !bericht->warm) {
          state.SkipWithError("the form was not converted warm");
          return;
        }
        warm.push_back(t);
        schlange.push_back(bericht->warteschlange);
        libreoffice.push_back(bericht->libreoffice);
        unser.push_back(bericht->beginn - gewaehlt);
        uebergabe.push_back(t - unser.back() - schlange.back() - libreoffice.back());
        allein.push_back(referenz.sekunden(html));
        paare.push_back(t / allein.back());
      }
      b.wandler("stop");
      const double t = b.waehle_bis_pdf(std::chrono::seconds(3));
      if (t <= 0) {
        state.SkipWithError("no PDF after the cold start");
        return;
      }
      kalt.push_back(t);
      kalt_paare.push_back(t / median({warm.end()[-2], warm.end()[-1]}));
    }
    state.SetIterationTime(median(warm));
  }
  state.counters["warm_ms"] = 1000 * median(warm);
  state.counters["kalt_ms"] = 1000 * median(kalt);
  state.counters["referenz_ms"] = 1000 * median(allein);
  state.counters["warm_verhaeltnis"] = median(paare);
  state.counters["kalt_zu_warm"] = median(kalt_paare);
  state.counters["unser_ms"] = 1000 * median(unser);
  state.counters["warteschlange_ms"] = 1000 * median(schlange);
  state.counters["libreoffice_ms"] = 1000 * median(libreoffice);
  state.counters["uebergabe_ms"] = 1000 * median(uebergabe);
}
BENCHMARK(WaehlenBisPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
