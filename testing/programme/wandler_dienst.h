// Ends the warm converter service that a test or benchmark started through the
// Writer launcher with BT_WANDLER_ORDNER set to a folder of its own: the
// service writes its process id to dienst.pid there and runs LibreOffice in
// its own process group, so the whole group is ended by that id (SIGTERM,
// up to 10 s to go, then SIGKILL). A service still being started by a pre-start
// in the background is waited for and ended too (found by BT_WANDLER_ORDNER in
// its environment). Nothing happens when no service was started,
// nor when the file names a process that is no converter service (left by one
// that was killed).
//
//   bt::test::WandlerDienstEnde ende{laufwerk / "wandler"};   // ends it with the scope
#pragma once

#include <string>

namespace bt::test {

void beende_wandler_dienst(const std::string& ordner);

struct WandlerDienstEnde {
  std::string ordner;
  ~WandlerDienstEnde() { beende_wandler_dienst(ordner); }
};

}  // namespace bt::test
