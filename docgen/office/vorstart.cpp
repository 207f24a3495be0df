#include "docgen/office/vorstart.h"

#include <cstdlib>
#include <string_view>

#include "docgen/office/aufrufe.h"
#include "platform/files/dateien.h"
#include "platform/process/programm.h"
#include "platform/process/wandlerdienst.h"

namespace docgen::office {
namespace {

// The install script's launchers carry this mark (the compiled one in its text).
constexpr std::string_view kMarke = "bestattung-starter";

bool unser_starter() {
  const auto inhalt = plat::files::lies_datei(kWriter);
  return inhalt && inhalt->find(kMarke) != std::string::npos;
}

}  // namespace

void wandler_vorstarten() {
  const char* route = std::getenv("BT_WANDLER");
  if (route && std::string_view(route) == "kalt") return;
  // A running service costs a look at its socket, nothing more.
  namespace wandler = plat::process::wandler;
  if (wandler::Verbindung(wandler::wandler_ordner()).offen()) return;
  if (!unser_starter()) return;
  plat::process::starte_programm(kWriter, "--wandler vorstart", true);
}

}  // namespace docgen::office
