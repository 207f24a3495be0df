// HTML_Brief_1 with Ctrl held, the demo letter's text (case 1001), warm: from
// the call until the letter's new PDF has been seen and the reader started (a
// recording launcher), against LibreOffice's own warm conversion of the same
// HTML, asked after each call (referenz.py: an instance of its own, loaded
// hidden and stored over UNO). Medians of the iterations.
//
// Counters (ms, medians): "gesamt" the call, "referenz" LibreOffice alone,
// "verhaeltnis" the median of gesamt / referenz of each call and the conversion
// asked right after it (the machine is shared: pairs see the same load); the split of gesamt:
// "libreoffice" and "warteschlange" as the converter service reports them, "uebergabe" the rest of
// the launcher's time (its request and the answer, the rename), "unser" the rest
// (the letter written, the launcher started, the PDF seen, the reader started).
//
// Needs LibreOffice and python3-uno; the service ends with the run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/wandler/referenz.h"
#include "docgen/letters/html_brief.h"
#include "platform/files/pfad.h"
#include "tests/demo_lauf.h"

namespace {

namespace fs = std::filesystem;
using bt::bench::median;

void HTML_Brief_1_warm(benchmark::State& state) {
  docgen::test::DemoLauf lauf(true);
  if (!lauf.starter()) {
    state.SkipWithError("LibreOffice or the launchers are missing");
    return;
  }
  const std::string dera = plat::files::host_pfad("C:\\DERA").string();
  fs::create_directories(dera);
  // The demo letter as a letter file, in the program's code page.
  const std::string umwandeln = "iconv -f CP1252 -t CP850 " BT_SOURCE_DIR
                                "/tests/data/brief/expected.txt > '" +
                                dera + "/brief.txt'";
  const std::string bericht = lauf.daten("wandler_bericht.txt");
  if (std::system(umwandeln.c_str()) != 0) {
    state.SkipWithError("iconv is missing");
    return;
  }
  ::setenv("BT_WANDLER_ZEITEN", bericht.c_str(), 1);
  lauf.waerme_vor();
  lauf.oeffne(1001);
  lauf.benutzer().halte(plat::ui::Taste::Ctrl);
  const auto brief = [] { return docgen::HTML_Brief_1("c:\\dera\\brief.txt"); };
  brief();  // the first letter of the run
  bt::bench::Referenz referenz(lauf.daten("referenz-profil"));
  fs::copy_file(dera + "/HTML_Brief.html", dera + "/referenz.html",
                fs::copy_options::overwrite_existing);
  if (referenz.sekunden(dera + "/referenz.html") <= 0) {
    state.SkipWithError("LibreOffice's own conversion failed");
    return;
  }

  std::vector<double> ganz, libreoffice, schlange, uebergabe, unser, allein, paare;
  for (auto _ : state) {
    fs::remove(bericht);
    const auto beginn = std::chrono::steady_clock::now();
    const bool ok = brief();
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    const auto b = bt::bench::warte_auf_bericht(bericht, "pdf");
    if (!ok || !b || !b->warm || !lauf.benutzer().meldungen().empty()) {
      state.SkipWithError("the letter was not converted warm in time");
      return;
    }
    state.SetIterationTime(t);
    ganz.push_back(t);
    libreoffice.push_back(b->libreoffice);
    schlange.push_back(b->warteschlange);
    uebergabe.push_back(b->gesamt - b->libreoffice - b->warteschlange);
    unser.push_back(t - b->gesamt);
    allein.push_back(referenz.sekunden(dera + "/referenz.html"));
    paare.push_back(t / allein.back());
  }
  state.counters["gesamt_ms"] = 1000 * median(ganz);
  state.counters["referenz_ms"] = 1000 * median(allein);
  state.counters["verhaeltnis"] = median(paare);
  state.counters["libreoffice_ms"] = 1000 * median(libreoffice);
  state.counters["warteschlange_ms"] = 1000 * median(schlange);
  state.counters["uebergabe_ms"] = 1000 * median(uebergabe);
  state.counters["unser_ms"] = 1000 * median(unser);
}

BENCHMARK(HTML_Brief_1_warm)
    ->Name("HTML_Brief_1/warm")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace
