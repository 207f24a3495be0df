// Feeds arbitrary bytes as a definition text to the form layout, with a
// funeral case in real tables and a few variables (one holding a placeholder)
// visible. The first byte picks the variant, the filling mode, the face and
// the line height. The layout must return, leave no "$" in the returned text,
// and append no more markup than its input can account for.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "docgen/funktionen/vorlagenfunktionen.h"
#include "docgen/layout/variposition.h"
#include "platform/expr/fehler.h"
#include "testing/fall/testfall.h"

namespace {

docgen::test::TestFall& fall() {
  static auto* f = [] {
    docgen::registriere_vorlagenfunktionen();
    return new docgen::test::TestFall();
  }();
  return *f;
}

// Every run starts from the same variables: definitions may assign them.
void grundzustand(bool html) {
  fall().grundzustand();
  fall().setze_variable("cAusfuell", html ? "HTML" : "PDF");
  fall().setze_variable("cName", "Garten  ");
  fall().setze_variable("cOrt", "Hamburg");
  fall().setze_variable("cKomma", ", Hof");
  fall().setze_variable("cText", "Zeile eins\r\nZeile zwei");
  fall().setze_variable("cDollar", "$(cOrt,250,1200) ");
  fall().setze_variable("nZahl", 1234.5);
  fall().benutzer().leere_protokoll();
}

constexpr const char* kFonts[] = {"Times New Roman", "Courier New", "Arial",
                                  "\"Consolas\", monospace"};
constexpr const char* kZeilen[] = {"0.5cm", "0.14"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned wahl = data[0];
  const std::string definition(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool v01 = wahl & 1;
  grundzustand(wahl & 2);
  const char* font = kFonts[(wahl >> 2) & 3];
  const char* zeile = kZeilen[(wahl >> 4) & 1];

  std::string container;
  std::string text;
  try {
    text = v01 ? docgen::VariPosition_01(definition, container, font, "10", "", zeile)
               : docgen::VariPosition_1(definition, container, font, "10", "", zeile);
  } catch (const plat::expr::AuswertungAbbruch&) {
    return 0;  // an error inside an expression ends the run, as it should
  }
  if (text.find('$') != std::string::npos) {
    std::fprintf(stderr, "a placeholder is left:\n%s\n", text.c_str());
    std::abort();
  }
  // A field's markup is under 2 KB beside its value; values come from the
  // definition and from variables of a few bytes.
  const std::size_t grenze = (std::size_t{1} << 21) + 4096 * definition.size();
  if (container.size() > grenze) {
    std::fprintf(stderr, "%zu bytes of markup from %zu bytes of definition\n", container.size(),
                 definition.size());
    std::abort();
  }
  return 0;
}
