#include "docgen/office/vorstart.h"

#include <cstdlib>
#include <string_view>
#include <thread>

#include "docgen/office/aufrufe.h"
#include "platform/files/dateien.h"
#include "platform/files/dateiwaechter.h"
#include "platform/process/programm.h"
#include "wandler/wandlerdienst.h"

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
  // The wait for the document's file will be woken by the file system; what the
  // kernel takes its time to set up for that is set up meanwhile.
  static const bool waechter = [] {
    std::thread(plat::files::DateiWaechter::vorbereiten).detach();
    return true;
  }();
  (void)waechter;
  const char* route = std::getenv("BT_WANDLER");
  if (route && std::string_view(route) == "kalt") return;
  // A running service of our version costs one question at its socket, nothing
  // more; one of another version is replaced by the launcher's pre-start.
  if (wandler::dienst_passt(wandler::wandler_ordner())) return;
  if (!unser_starter()) return;
  plat::process::starte_programm(kWriter, "--wandler vorstart", true);
}

}  // namespace docgen::office
