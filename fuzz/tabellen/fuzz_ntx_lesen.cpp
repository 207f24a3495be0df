// libFuzzer target for the NTX reader: the input is the index file of a fixed
// table of 12 records (field NAME C 4, "K0".."K4" and one blank, as
// scripts/fuzz.sh makes the seeds). The index is walked forwards and
// backwards, sought and entered from a record reached by number. Whatever the
// file holds must end in TabellenFehler, never in a crash or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/ntx_datei.h"
#include "platform/tables/struktur.h"

namespace {

using namespace plat::tables;

const std::string& ordner() {
  static const std::string o = [] {
    std::string muster = (std::filesystem::temp_directory_path() / "ntx-fuzz-XXXXXX").string();
    std::string d = ::mkdtemp(muster.data());
    erzeuge_tabelle(d + "/t.dbf", {{"NAME", 'C', 4, 0}});
    auto t = oeffne_datei(d + "/t.dbf");
    for (int i = 1; i <= 12; ++i) {
      t->anhaengen();
      t->schreibe(1, plat::rt::Value(i == 7 ? std::string() : "K" + std::to_string(i % 5)));
    }
    t->gehe_zu(3);
    t->loesche();
    t->commit();
    return d;
  }();
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string ntx = ordner() + "/t.ntx";
  {
    std::ofstream f(ntx, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    auto t = oeffne_datei(ordner() + "/t.dbf");
    t->setze_ntx(std::make_unique<NtxDatei>(ntx),
                 [](const Tabelle& x) { return x.lese(1).text(); });
    try {
      int n = 0;
      for (t->gehe_oben(); !t->eof() && n < 100; t->skip(), ++n) {
      }
      t->gehe_zu(13);
      for (n = 0; !t->bof() && n < 100; t->skip(-1), ++n) {
      }
    } catch (const TabellenFehler&) {
    }
    t->setze_ntx(std::make_unique<NtxDatei>(ntx),
                 [](const Tabelle& x) { return x.lese(1).text(); });
    try {
      for (const char* k : {"K1", "K3 ", "", "K9", "K12345"}) (void)t->suche(k);
      t->gehe_zu(5);
      t->skip(2);
      t->skip(-4);
      t->schreibe(1, plat::rt::Value("K4"));
    } catch (const TabellenFehler&) {
    }
  } catch (const TabellenFehler&) {
  }
  return 0;
}
