// The official check of a typical invoice (our own, 3 lines) with the rules
// folder of BT_XRECHNUNG_REGELN or the validator kit beside the project:
// the first check of a session (Java starts, the stylesheets are compiled) and
// a check on the warm service. Wall time; skipped with a message when the
// rules or Java are absent.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "einvoice/pruefen/pruefung.h"

namespace {

namespace fs = std::filesystem;
using einvoice::pruefen::Pruefer;

fs::path regeln() {
  const char* e = std::getenv("BT_XRECHNUNG_REGELN");
  return e && *e ? fs::path(e) : fs::path(BT_SOURCE_DIR) / "../shared/xrechnung";
}

std::string rechnung() {
  std::ifstream in(fs::path(BT_SOURCE_DIR) / "einvoice/testdaten/R2026117_zug.xml",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks once; false (and the state told why) when it cannot run here.
bool pruefe(benchmark::State& state, Pruefer& p, const std::string& xml) {
  const auto u = p.pruefe(xml);
  if (!u) {
    state.SkipWithError(
        ("check not run: rules or Java missing (" + regeln().string() + ")").c_str());
    return false;
  }
  if (!u->gueltig()) {
    state.SkipWithError("the typical invoice is no longer valid");
    return false;
  }
  return true;
}

void BM_PruefungErste(benchmark::State& state) {
  const std::string xml = rechnung();
  for (auto _ : state) {
    Pruefer p(regeln());
    if (!pruefe(state, p, xml)) return;
  }
}
BENCHMARK(BM_PruefungErste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_PruefungWarm(benchmark::State& state) {
  const std::string xml = rechnung();
  Pruefer p(regeln());
  if (!pruefe(state, p, xml)) return;  // the session's first check, not timed
  for (auto _ : state) {
    if (!pruefe(state, p, xml)) return;
  }
}
BENCHMARK(BM_PruefungWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
