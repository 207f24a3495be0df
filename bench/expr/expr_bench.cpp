// Evaluating placeholder expressions once they are parsed (the cache holds
// them after the first call): field access, a function call and IIF.
#include <benchmark/benchmark.h>

#include "platform/expr/expr.h"
#include "platform/runtime/variablen.h"
#include "testing/ausdruck/test_feldquelle.h"

namespace {

using plat::rt::Value;

struct Host {
  Host() : wechsel(quelle) {
    quelle.bereiche[1].alias = "AUFTRAG";
    // The values are padded with blanks, so TRIM in the benchmark expressions has trailing spaces
    // to remove.
    quelle.feld(1, "name", 'C', Value("Schmidt             "));
    quelle.feld(1, "vorname", 'C', Value("Anna                "));
    quelle.feld(1, "betrag", 'N', Value(1234.5, 10, 2));
    rahmen.erzeuge("cHerr", "Herrn");
    // False, so the IIF in the anrede case picks 'Frau' rather than cHerr.
    rahmen.erzeuge("lMann", false);
  }
  plat::expr::test::TestFeldQuelle quelle;
  // Declared after quelle, so quelle is already built when wechsel is constructed from it.
  plat::rt::FeldQuelleWechsel wechsel;
  plat::rt::Rahmen rahmen;
};

void auswerten_text(benchmark::State& state, const char* ausdruck) {
  // Built before the timed loop and kept alive through it, so each evaluation sees these fields
  // and variables.
  Host host;
  for (auto _ : state) benchmark::DoNotOptimize(plat::expr::auswerten(ausdruck));
  state.SetItemsProcessed(state.iterations());
}

void typ_pruefen_text(benchmark::State& state, const char* ausdruck) {
  Host host;
  for (auto _ : state) benchmark::DoNotOptimize(plat::expr::typ_pruefen(ausdruck));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(auswerten_text, platzhalter, "IIF(EMPTY(1->name), 'unbekannt', TRIM(1->name))");
// AUFTRAG reaches area 1 through the alias set in Host.
BENCHMARK_CAPTURE(auswerten_text, anrede,
                  "IIF(lMann, cHerr, 'Frau') + ' ' + TRIM(AUFTRAG->vorname)");
BENCHMARK_CAPTURE(auswerten_text, feld, "1->betrag");
BENCHMARK_CAPTURE(typ_pruefen_text, platzhalter, "IIF(EMPTY(1->name), 'unbekannt', TRIM(1->name))");
