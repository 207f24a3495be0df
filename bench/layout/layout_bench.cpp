// The form layout over definition texts of growing size, 100 fields a page,
// with the usual field kinds (texts from fields and functions, input boxes,
// check boxes, joined values, a font directive per page): a definition of 20
// pages and 2 000 fields must take under 100 ms, and ten times the fields at
// most twelve times the time. FontBreite for a face already measured must
// reach a million measurements a second.
#include <benchmark/benchmark.h>

#include <string>

#include "docgen/funktionen/vorlagenfunktionen.h"
#include "docgen/layout/masse.h"
#include "docgen/layout/variposition.h"
#include "platform/text/programmtext.h"
#include "testing/fall/testfall.h"

namespace {

// Ten fields on one line of a form, y tenths of a millimetre from the top.
std::string zeile(int y) {
  const std::string s = std::to_string(y);
  return "Name $(TRIM(1->name),820,215," + s +
         ") $(TRIM(1->vorname)) Vorname $(cVorname,600,1065," + s +
         ") Datum $(1->messedat,300,1700," + s + ") \r\nBetrag $(1->betrag,100,300," +
         std::to_string(y + 40) + ") $('>'+cOrt,1000,1500," + std::to_string(y + 40) +
         ") Art $(IIF(LEFT(1->best_art,1)='E','CX','Cx'),49,226," + std::to_string(y + 80) +
         ") $('Cx',49,526," + std::to_string(y + 80) + ") leer $(820,215," +
         std::to_string(y + 120) + ") $(cText,200,1600,215," + std::to_string(y + 160) +
         ") $(cOrt) \r\n";
}

std::string definition(int felder) {
  std::string s;
  int seite = 1;
  for (int n = 0; n < felder; n += 10) {
    if (n > 0 && n % 100 == 0) {
      s += "$('Seite" + std::to_string(++seite) + ".png') $(FNT_set(@cFS,'10',@cFF,'Arial')) ";
    }
    s += zeile(300 + (n % 100) * 25);
  }
  return s;
}

docgen::test::TestFall& fall() {
  static docgen::test::TestFall* f = [] {
    docgen::registriere_vorlagenfunktionen();
    auto* neu = new docgen::test::TestFall();
    neu->setze_variable("cAusfuell", "PDF");
    neu->setze_variable("cVorname", "Karl Heinz");
    neu->setze_variable("cOrt", "Hamburg");
    neu->setze_variable("cText", "Erdbestattung im Wahlgrab");
    return neu;
  }();
  return *f;
}

void BM_VariPosition(benchmark::State& state) {
  fall();
  const int felder = static_cast<int>(state.range(0));
  const std::string text = definition(felder);
  {
    std::string c;
    const std::string r = docgen::VariPosition_1(text, c, "Times New Roman", "10", "", "0.5cm");
    if (r.find("X X X X X") != std::string::npos || !fall().benutzer().meldungen().empty()) {
      state.SkipWithError("the definition has faulty placeholders");
      return;
    }
  }
  std::size_t markup = 0;
  for (auto _ : state) {
    std::string container;
    benchmark::DoNotOptimize(
        docgen::VariPosition_1(text, container, "Times New Roman", "10", "", "0.5cm"));
    markup = container.size();
  }
  state.counters["Felder"] = felder;
  state.counters["Markup_KB"] = static_cast<double>(markup) / 1024;
  state.SetItemsProcessed(state.iterations() * felder);
}
BENCHMARK(BM_VariPosition)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// `utf8` is made program text before the runs.
void BM_FontBreite(benchmark::State& state, const char* font, const char* utf8) {
  const std::string text = plat::text::cp850(utf8);
  docgen::FontBreite(font, "10", text);  // the face is opened once
  for (auto _ : state) benchmark::DoNotOptimize(docgen::FontBreite(font, "10", text));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FontBreite, ein_Zeichen, "Times New Roman", "W");
BENCHMARK_CAPTURE(BM_FontBreite, Name, "Times New Roman", "Schäfer W");
BENCHMARK_CAPTURE(BM_FontBreite, dreissig_Zeichen, "Arial", "Bestattungshaus Sonnenschein W");
BENCHMARK_CAPTURE(BM_FontBreite, CSS_Liste, "\"Times New Roman\", serif", "Garten W");
BENCHMARK_CAPTURE(BM_FontBreite, mit_Marken, "Arial", "<b>Garten</b> W");

}  // namespace

BENCHMARK_MAIN();
