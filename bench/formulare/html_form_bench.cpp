// HTML_Form_1 on the demo's two-page positioned form (application for a
// grave, case 1001), with Ctrl held: the dated HTML written, converted by the
// warm converter through the Writer launcher, until the delivery has seen the
// new PDF and shown it (the reader is a recording launcher; no mail). The
// layout is made once before; the figures are the generator's and the
// converter's.
//
// Counters: "Wandler_ms" is what the converter reports for itself (its start
// in Python to the PDF in place, LibreOffice included), "davon_LibreOffice_ms"
// LibreOffice's part of it, "eigen_ms" the rest of the whole (our code, the
// program starts, the launcher's shell, the look for the PDF every 50 ms),
// "eigen_anteil_%" that rest as a share of the whole, "nach_PDF_ms" the time
// from the PDF's modification to the return (the look that finds it, the
// reader's start, the mail question). The CPU column is our process's own
// work per form.
//
// Needs LibreOffice and python3-uno; ends the warm instance by its process id.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "docgen/vorlagen/formulare.h"
#include "docgen/layout/variposition.h"
#include "platform/files/dateizeit.h"
#include "platform/process/uhr.h"
#include "platform/text/codepage.h"
#include "tests/demo_lauf.h"

namespace {

using plat::rt::Value;

// "wandler: warm, gesamt 0.321 s, davon LibreOffice 0.300 s" from the report file.
void bericht_lesen(const std::string& pfad, double& gesamt, double& libreoffice) {
  std::ifstream f(pfad);
  const std::string t((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  gesamt = libreoffice = 0;
  if (const auto p = t.rfind("gesamt "); p != std::string::npos)
    gesamt = std::atof(t.c_str() + p + 7);
  if (const auto p = t.rfind("davon LibreOffice "); p != std::string::npos)
    libreoffice = std::atof(t.c_str() + p + 18);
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

  const std::string pdf = lauf.daten("Scans/Dokumente/001001/Grabantrag/Grabantrag_001001_" +
                                     plat::process::heute().dtoc() + ".pdf");
  double ganz = 0, wandler = 0, libreoffice = 0, nach_pdf = 0;
  for (auto _ : state) {
    benutzer.antworte(true);   // overwrite today's form
    benutzer.antworte(false);  // no mail
    std::remove(bericht.c_str());
    const auto beginn = std::chrono::steady_clock::now();
    const bool ok = form();
    ganz += std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    if (const auto t = plat::files::aenderungszeit(pdf))
      nach_pdf += std::chrono::duration<double>(std::chrono::system_clock::now() - *t).count();
    double g = 0, lo = 0;
    bericht_lesen(bericht, g, lo);
    if (!ok || !benutzer.meldungen().empty() || g == 0) {
      state.SkipWithError("the form was not converted warm in time");
      break;
    }
    wandler += g;
    libreoffice += lo;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["Wandler_ms"] = 1000 * wandler / n;
  state.counters["davon_LibreOffice_ms"] = 1000 * libreoffice / n;
  state.counters["eigen_ms"] = 1000 * (ganz - wandler) / n;
  state.counters["eigen_anteil_%"] = ganz > 0 ? 100 * (ganz - wandler) / ganz : 0;
  state.counters["nach_PDF_ms"] = 1000 * nach_pdf / n;
}

BENCHMARK(HTML_Form_1_warm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace
