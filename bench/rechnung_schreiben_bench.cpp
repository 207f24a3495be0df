// Writing one invoice: composing the XML text alone, and the whole run with
// folder, atomic write (flushed to disk) and checks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "einvoice/cii_erzeugung.h"
#include "einvoice/stammdaten.h"
#include "platform/files/pfad.h"
#include "platform/text/programmtext.h"

namespace {

std::vector<std::string> eingaben() {
  return {"2026117", "20261225", "20261219", plat::text::cp850("Überführung nach Orléans"),
          "65.00",   "1",        "65.00",    "Sarg & Kranz <Eiche>",
          "16.00",   "2",        "32.00",    "Blumenschmuck",
          "40.00",   "1",        "40.00",    "Trauerdruck",
          "12.50",   "4",        "50.00"};
}

void BM_CiiDokument(benchmark::State& state) {
  einvoice::Rechnungssatz satz;
  einvoice::setze_demo_stammdaten(satz);
  const auto e = eingaben();
  for (int k = 1; k <= einvoice::kEingabeAnzahl; ++k)
    satz[einvoice::eingabe_feld(k)] = e[static_cast<std::size_t>(k - 1)];
  for (auto _ : state) {
    einvoice::Abgeleitet a = einvoice::berechne_abgeleitete(satz);
    benchmark::DoNotOptimize(einvoice::cii_dokument(satz, a));
  }
}
BENCHMARK(BM_CiiDokument);

void BM_CiiErzeugung(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path c = fs::temp_directory_path() / ("bench_rechnung_" + std::to_string(::getpid()));
  fs::create_directories(c / "Vuvuvira/xR");
  plat::files::setze_laufwerk('C', c);
  einvoice::Rechnungssatz satz;
  einvoice::setze_demo_stammdaten(satz);
  const auto e = eingaben();
  // A new invoice each round: the file of the round before is taken away
  // untimed, so that no backup or question enters the measure.
  const fs::path datei = c / "Vuvuvira/xR" / ("R" + e[0]) / ("R" + e[0] + "_zug.xml");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(datei);
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        einvoice::cii_schreiben(e, satz, einvoice::Vorhandene::Ablehnen).geschrieben);
  }
  fs::remove_all(c);
}
BENCHMARK(BM_CiiErzeugung)->Unit(benchmark::kMicrosecond);

}  // namespace
