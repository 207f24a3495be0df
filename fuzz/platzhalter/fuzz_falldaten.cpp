// Feeds arbitrary bytes as the value of a case field and of a variable that a
// fixed template prints. Whatever the value holds, the replacement returns,
// gives the same text and messages as the pass-by-pass yardstick, and writes
// nothing: drive C: (C:\DERA) and the case's folder stay as they were, for a
// placeholder out of data may compute but not write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "docgen/placeholders/platzhalter.h"
#include "docgen/placeholders/referenz.h"
#include "docgen/funktionen/vorlagenfunktionen.h"
#include "platform/expr/fehler.h"
#include "platform/files/pfad.h"
#include "platform/tables/arbeitsbereiche.h"
#include "testing/fall/testfall.h"

namespace {

namespace fs = std::filesystem;

struct Umgebung {
  docgen::test::TestFall fall;
  fs::path laufwerk;
};

Umgebung& umgebung() {
  static auto* u = [] {
    docgen::registriere_vorlagenfunktionen();
    auto* n = new Umgebung();
    n->laufwerk = fs::temp_directory_path() / ("fuzz_falldaten_" + std::to_string(::getpid()));
    fs::create_directories(n->laufwerk / "DERA");
    plat::files::setze_laufwerk('C', n->laufwerk);
    return n;
  }();
  return *u;
}

std::set<std::string> dateien() {
  std::set<std::string> r;
  {
    const fs::path& ordner = umgebung().laufwerk;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(ordner, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code g;
      r.insert(it->path().string() + ":" +
               std::to_string(it->is_regular_file() ? fs::file_size(it->path(), g) : 0) + ":" +
               std::to_string(fs::last_write_time(it->path(), g).time_since_epoch().count()));
    }
  }
  return r;
}

struct Ergebnis {
  std::string text;
  bool abbruch = false;
  std::vector<std::string> meldungen;
  bool notiert = false;  // the case's note changed
};

std::string notiz() {
  const plat::rt::Value v = plat::tables::tabelle(1)->lese("notiz");
  return v.ist_text() ? v.text() : std::string();
}

template <class F>
Ergebnis lauf(const std::string& wert, F&& f) {
  Umgebung& u = umgebung();
  u.fall.grundzustand();
  u.fall.setze_fall("notiz", plat::rt::Value(wert));
  const std::string gesetzt = notiz();
  u.fall.setze_variable("cDaten", plat::rt::Value(wert));
  u.fall.setze_variable("cName", plat::rt::Value("Erika"));
  u.fall.benutzer().leere_protokoll();
  Ergebnis e;
  try {
    e.text = f();
  } catch (const plat::expr::AuswertungAbbruch&) {
    e.abbruch = true;
  }
  e.meldungen = u.fall.benutzer().meldungen();
  e.notiert = notiz() != gesetzt;
  return e;
}

constexpr const char* kVorlage = "Ort: $(1->notiz) , Name: $(cDaten) , Block: $(TRIM(1->notiz)) .";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string wert(reinterpret_cast<const char*>(data), size);
  const std::set<std::string> vorher = dateien();
  try {
    umgebung().fall.setze_fall("notiz", plat::rt::Value(wert));
  } catch (const std::exception&) {
    return 0;  // a value the memo cannot hold is no case
  }
  const Ergebnis linear = lauf(wert, [] { return docgen::VariFunkErsatz_1(kVorlage); });
  bool zu_lang = false;
  const Ergebnis referenz = lauf(wert, [&] {
    auto r = docgen::placeholders::ersetze_durchlaufweise(kVorlage, 20000);
    zu_lang = !r;
    return r.value_or(std::string());
  });
  if (dateien() != vorher || linear.notiert || referenz.notiert) {
    std::fprintf(stderr, "a value of a case field wrote a file:\n%s\n", wert.c_str());
    std::abort();
  }
  if (zu_lang) return 0;
  if (linear.abbruch != referenz.abbruch ||
      (!linear.abbruch &&
       (linear.text != referenz.text || linear.meldungen != referenz.meldungen))) {
    std::fprintf(stderr, "linear:\n%s\npass by pass:\n%s\n", linear.text.c_str(),
                 referenz.text.c_str());
    std::abort();
  }
  return 0;
}
