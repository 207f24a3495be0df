// The readable PDF of an e-invoice: reading the XML, laying out and writing
// the PDF (in memory), for 4 lines and for many (time per line should stay
// flat), with a 1 MB attachment, and the whole hybrid. CPU time; the reference in the same run is
// libxml2 parsing the same XML alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "einvoice/lesbar/hybrid.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "einvoice/lesen/xml_dokument.h"

namespace {

using namespace einvoice;

std::string fixture() {
  std::ifstream in(
      std::filesystem::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten/cii_mehrere_saetze.xml",
      std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

lesen::Rechnung mit_positionen(std::size_t n) {
  lesen::Rechnung r = *lesen::lies_rechnung(fixture(), "b.xml").rechnung;
  const std::vector<lesen::Position> muster = r.positionen;
  r.positionen.clear();
  for (std::size_t i = 0; i < n; ++i) {
    lesen::Position p = muster[i % muster.size()];
    p.id = std::to_string(i + 1);
    r.positionen.push_back(p);
  }
  return r;
}

void BM_XmlParsenAllein(benchmark::State& s) {
  const std::string xml = fixture();
  for (auto _ : s) {
    std::string fehler;
    auto d = lesen::XmlDokument::lies(xml, fehler);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_XmlParsenAllein);

void BM_RechnungLesen4Positionen(benchmark::State& s) {
  const std::string xml = fixture();
  for (auto _ : s) benchmark::DoNotOptimize(lesen::lies_rechnung(xml, "b.xml"));
}
BENCHMARK(BM_RechnungLesen4Positionen);

// XML in, PDF bytes out: what --lesbar does between reading the file and writing it.
void BM_LesbaresPdfAusXml4Positionen(benchmark::State& s) {
  const std::string xml = fixture();
  for (auto _ : s) {
    lesen::Gelesen g = lesen::lies_rechnung(xml, "b.xml");
    benchmark::DoNotOptimize(lesbar::lesbares_pdf(*g.rechnung));
  }
}
BENCHMARK(BM_LesbaresPdfAusXml4Positionen)->Unit(benchmark::kMillisecond);

void BM_LesbaresPdf(benchmark::State& s) {
  const lesen::Rechnung r = mit_positionen(static_cast<std::size_t>(s.range(0)));
  std::size_t seiten_bytes = 0;
  for (auto _ : s) seiten_bytes = lesbar::lesbares_pdf(r).size();
  s.counters["Positionen"] = static_cast<double>(s.range(0));
  s.counters["KB"] = static_cast<double>(seiten_bytes) / 1024;
  s.SetItemsProcessed(s.iterations() * s.range(0));
}
BENCHMARK(BM_LesbaresPdf)->Arg(4)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same with a 1 MB attachment carried in the XML (Base64): reading decodes
// it, the PDF embeds it.
void BM_LesbaresPdfMitAnhang1MB(benchmark::State& s) {
  std::string xml = fixture();
  const std::string alt = "JVBERi0xLjQKJSBsZWVyCg==";
  // Base64 characters from a fixed pseudo-random run: bytes that do not compress.
  const char* zeichen = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string neu;
  std::uint32_t zufall = 17;
  while (neu.size() < (1u << 20) / 3 * 4) {
    zufall = zufall * 1664525u + 1013904223u;
    neu += zeichen[zufall >> 26];
  }
  xml.replace(xml.find(alt), alt.size(), neu);
  std::size_t bytes = 0;
  for (auto _ : s) {
    lesen::Gelesen g = lesen::lies_rechnung(xml, "b.xml");
    bytes = lesbar::lesbares_pdf(*g.rechnung).size();
  }
  s.counters["KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_LesbaresPdfMitAnhang1MB)->Unit(benchmark::kMillisecond);

void BM_Hybrid4Positionen(benchmark::State& s) {
  const std::string xml = fixture();
  const lesen::Rechnung r = *lesen::lies_rechnung(xml, "b.xml").rechnung;
  for (auto _ : s) benchmark::DoNotOptimize(lesbar::hybrid_pdf(r, xml, 1773565200));
}
BENCHMARK(BM_Hybrid4Positionen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lesbar::QtOhneBildschirm qt;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
