// Opening a 50 000-record case-items table, building its index on the case
// number as six characters and seeking one key (target: at most 50 ms); the
// same with the host's NTX index file instead (target: at most 1 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/ntx_datei.h"
#include "platform/tables/struktur.h"
#include "platform/text/zahl.h"

namespace {

using namespace plat::tables;

// Benchmarks opening a 50 000-record case-items table in work area 3 and seeking a six-character
// case key, either through an index the table builds from field 1 or through an NTX file written
// by a Perl tool. Both files are made on first use and shared by all four benchmarks. The Oeffnen
// benchmarks open, index, seek and close in every iteration, so they time the whole setup. The
// Suchen benchmarks open once and time only the seeks.
const std::string& tabelle_50000() {
  // The lambda runs only on the first call; later calls return the stored path, so the table is
  // written once per process.
  static const std::string pfad = [] {
    std::string muster = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
    const std::string ordner = ::mkdtemp(muster.data());
    const std::string p = ordner + "/POSTEN.DBF";
    erzeuge_tabelle(p, {{"auftrnr", 'N', 6, 0},
                        {"pos", 'N', 3, 0},
                        {"neu", 'C', 4, 0},
                        {"text", 'C', 40, 0},
                        {"betrageu", 'N', 10, 2}});
    auto t = oeffne_datei(p, "", true);
    for (int i = 0; i < 50000; ++i) {
      t->anhaengen();
      // 7919 and 20000 share no factor, so i from 0 to 19999 gives each case from 1 to 20000 once;
      // 50 000 records give each case two or three items. Example: i = 1 gives case 7920.
      t->schreibe(1, plat::rt::Value((i * 7919) % 20000 + 1));  // cases in no particular order
      t->schreibe(2, plat::rt::Value(i % 10));
      t->schreibe(3, plat::rt::Value("g1"));
      t->schreibe(4, plat::rt::Value("Leistung"));
      t->schreibe(5, plat::rt::Value(123.45));
    }
    t->commit();
    return p;
  }();
  return pfad;
}

// The same key form as the NTX expression STR(AUFTRNR,6) and the sought " 12345".
std::string fall_als_text(const Tabelle& x) { return plat::text::str(x.lese(1).zahl(), 6); }

// The host's index on STR(auftrnr, 6), written by the test tool.
const std::string& ntx_50000() {
  static const std::string pfad = [] {
    const std::string dbf = tabelle_50000();
    // Swaps the four-character extension: POSTEN.DBF becomes POSTEN.NTX.
    const std::string ntx = dbf.substr(0, dbf.size() - 4) + ".NTX";
    const std::string befehl = "/usr/bin/perl " BT_SOURCE_DIR
                               "/testing/tabellen/ntx_gegenprobe.pl schreibe '" +
                               dbf + "' '" + ntx + "' 'STR(AUFTRNR,6)' AUFTRNR";
    // An exception here leaves the static uninitialised, so the next call runs the tool again.
    if (std::system(befehl.c_str()) != 0) throw std::runtime_error("failed: " + befehl);
    return ntx;
  }();
  return pfad;
}

void OeffnenNtxSuchen(benchmark::State& state) {
  const std::string& pfad = tabelle_50000();
  const std::string& ntx = ntx_50000();
  for (auto _ : state) {
    Tabelle& t = oeffne(3, pfad, "POSTEN");
    t.setze_ntx(std::make_unique<NtxDatei>(ntx), fall_als_text);
    benchmark::DoNotOptimize(t.suche(" 12345"));
    schliesse(3);
  }
}
BENCHMARK(OeffnenNtxSuchen)->Unit(benchmark::kMicrosecond);

void SuchenImNtx(benchmark::State& state) {
  Tabelle& t = oeffne(3, tabelle_50000(), "POSTEN");
  t.setze_ntx(std::make_unique<NtxDatei>(ntx_50000()), fall_als_text);
  long n = 0;
  for (auto _ : state) {
    // n % 20000 + 1 cycles through cases 1 to 20000, and every one of them is in the table.
    benchmark::DoNotOptimize(t.suche(plat::text::str(static_cast<double>(n++ % 20000 + 1), 6)));
  }
  schliesse(3);
}
BENCHMARK(SuchenImNtx)->Unit(benchmark::kMicrosecond);

void OeffnenIndexSuchen(benchmark::State& state) {
  const std::string& pfad = tabelle_50000();
  for (auto _ : state) {
    Tabelle& t = oeffne(3, pfad, "POSTEN");
    t.setze_index([](const Tabelle& x) { return plat::text::str(x.lese(1).zahl(), 6); });
    benchmark::DoNotOptimize(t.suche(" 12345"));
    schliesse(3);
  }
}
// Milliseconds here, because each iteration indexes all 50 000 records.
BENCHMARK(OeffnenIndexSuchen)->Unit(benchmark::kMillisecond);

void SuchenImIndex(benchmark::State& state) {
  Tabelle& t = oeffne(3, tabelle_50000(), "POSTEN");
  t.setze_index([](const Tabelle& x) { return plat::text::str(x.lese(1).zahl(), 6); });
  long n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.suche(plat::text::str(static_cast<double>(n++ % 20000 + 1), 6)));
  }
  schliesse(3);
}
BENCHMARK(SuchenImIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
