// HTML_Brief_1 with Ctrl held, the demo letter's text (case 1001), warm: from
// the call until the letter's new PDF is in place (renamed into its folder by
// the converter, seen by an inotify watch of the benchmark's own), and until
// the call returns (the PDF seen by the generator, the reader started and its
// answer taken; the reader is a recording launcher), against LibreOffice's own
// warm conversion of the same HTML, asked after each call (referenz.py: an
// instance of its own, loaded hidden and stored over UNO). Medians of the
// iterations.
//
// Counters (ms, medians): "bis_pdf" the call until the PDF is in place,
// "gesamt" the whole call, "referenz" LibreOffice alone, "verhaeltnis" the
// median of bis_pdf / referenz of each call and the conversion asked right
// after it (the machine is shared: pairs see the same load),
// "verhaeltnis_gesamt" the same for gesamt; the split of bis_pdf:
// "libreoffice" and "warteschlange" as the converter service reports them,
// "uebergabe" the rest of the launcher's time (its request and the answer, the
// rename), "unser" the rest (the letter written, the launcher started);
// "nach_pdf" gesamt less bis_pdf (the PDF seen, the reader started and heard).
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

  bt::bench::Ankunft ankunft(dera, "HTML_Brief.pdf");
  bt::bench::PdfLaeufe laeufe;
  for (auto _ : state) {
    fs::remove(bericht);
    ankunft.vergiss();
    const auto beginn = std::chrono::steady_clock::now();
    const bool ok = brief();
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    const double da = ankunft.seit(beginn);
    const auto b = bt::bench::warte_auf_bericht(bericht, "pdf");
    if (!ok || !b || !b->warm || da <= 0 || !lauf.benutzer().meldungen().empty()) {
      state.SkipWithError("the letter was not converted warm in time");
      return;
    }
    state.SetIterationTime(da);
    laeufe.nimm(da, t, *b, referenz.sekunden(dera + "/referenz.html"));
  }
  laeufe.melde(state);
}

BENCHMARK(HTML_Brief_1_warm)
    ->Name("HTML_Brief_1/warm")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace
