// HTML_Form_1 on the demo's two-page positioned form (application for a
// grave, case 1001), with Ctrl held: the dated HTML written, converted by the
// warm converter through the Writer launcher, until the new PDF is in place
// (renamed into the case folder by the converter, seen by an inotify watch of
// the benchmark's own) and until the call returns (the PDF seen by the
// delivery, the reader started and its answer taken; the reader is a recording
// launcher; no mail). The layout is made once before. Against LibreOffice's
// own warm conversion of the same HTML, asked after each call
// (bench/wandler/referenz.py: an instance of its own, loaded hidden and stored
// over UNO). Medians of the iterations.
//
// Counters (ms, medians): "bis_pdf" the call until the PDF is in place,
// "gesamt" the whole call, "referenz" LibreOffice alone, "verhaeltnis" the
// median of bis_pdf / referenz of each call and the conversion asked right
// after it, "verhaeltnis_gesamt" the same for gesamt; the split of bis_pdf:
// "libreoffice" and "warteschlange" as the converter service reports them,
// "uebergabe" the rest of the launcher's time (its request and the answer, the
// rename), "unser" the rest (the form written, the launcher started);
// "nach_pdf" gesamt less bis_pdf (the PDF seen, the reader started and
// heard). "cpu_ms" is our process's own work per form.
//
// Needs LibreOffice and python3-uno; the service ends with the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/wandler/referenz.h"
#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/layout/variposition.h"
#include "platform/process/uhr.h"
#include "platform/text/codepage.h"
#include "tests/demo_lauf.h"

namespace {

namespace fs = std::filesystem;
using bt::bench::median;
using plat::rt::Value;

double cpu_sekunden() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void HTML_Form_1_warm(benchmark::State& state) {
  docgen::test::DemoLauf lauf(true);
  if (!lauf.starter()) {
    state.SkipWithError("LibreOffice or the launchers are missing");
    return;
  }
  const std::string bericht = lauf.daten("wandler_bericht.txt");
  ::setenv("BT_WANDLER_ZEITEN", bericht.c_str(), 1);
  lauf.waerme_vor();
  lauf.oeffne(1001);
  std::string container;
  docgen::VariPosition_1(
      plat::text::cp1252_to_cp850(bt::test::lies_bytes(lauf.daten("F/Grabantrag.txt"))), container,
      "Arial", "11pt", "0cm", "0.49cm", "F\\Grabantrag.txt");
  auto& benutzer = lauf.benutzer();
  benutzer.halte(plat::ui::Taste::Ctrl);
  const auto form = [&] {
    return docgen::HTML_Form_1(Value(container), Value("F\\Grabantrag1.png"), Value("Arial"),
                               Value("11pt"), Value("0cm"), Value("0.49cm"), Value(""), Value(),
                               Value("F\\Grabantrag.txt"), Value("friedhof@stadt.example"),
                               Value("Antrag"));
  };
  benutzer.antworte(false);  // no mail; the first run writes today's form
  form();

  // LibreOffice alone, on a copy of the same HTML beside it (the page images
  // are found as from the form).
  const std::string ordner = lauf.daten("Scans/Dokumente/001001/Grabantrag/");
  const std::string html = ordner + "Grabantrag_001001_" + plat::process::heute().dtoc() + ".html";
  const std::string kopie = ordner + "referenz.html";
  fs::copy_file(html, kopie, fs::copy_options::overwrite_existing);
  bt::bench::Referenz referenz(lauf.daten("referenz-profil"));
  if (referenz.sekunden(kopie) <= 0) {
    state.SkipWithError("LibreOffice's own conversion failed");
    return;
  }

  const std::string pdf = fs::path(html).replace_extension(".pdf").filename().string();
  bt::bench::Ankunft ankunft(ordner, pdf);
  bt::bench::PdfLaeufe laeufe;
  std::vector<double> cpu;
  for (auto _ : state) {
    benutzer.antworte(true);   // overwrite today's form
    benutzer.antworte(false);  // no mail
    fs::remove(bericht);
    ankunft.vergiss();
    const double cpu_beginn = cpu_sekunden();
    const auto beginn = std::chrono::steady_clock::now();
    const bool ok = form();
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    cpu.push_back(cpu_sekunden() - cpu_beginn);
    const double da = ankunft.seit(beginn);
    const auto b = bt::bench::warte_auf_bericht(bericht, "pdf");
    if (!ok || !b || !b->warm || da <= 0 || !benutzer.meldungen().empty()) {
      state.SkipWithError("the form was not converted warm in time");
      return;
    }
    state.SetIterationTime(da);
    // The delivery's ODT copy is converted after the PDF: LibreOffice alone is
    // asked once that is done too.
    bt::bench::warte_auf_bericht(bericht, "odt");
    laeufe.nimm(da, t, *b, referenz.sekunden(kopie));
  }
  laeufe.melde(state);
  state.counters["cpu_ms"] = 1000 * median(cpu);
}

BENCHMARK(HTML_Form_1_warm)
    ->Name("HTML_Form_1/warm")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

}  // namespace
