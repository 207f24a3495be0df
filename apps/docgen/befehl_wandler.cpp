// wandler start|stop|status: the converter service behind the Writer launcher,
// for the host's own start script (start it at login) and for a look at it (since
// when it runs, how many conversions, its memory). The Writer launcher at its
// Windows path does the work; its output and exit status are the command's
// (status 3: the service does not run).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/docgen/befehle.h"
#include "docgen/office/aufrufe.h"
#include "platform/files/pfad.h"

namespace docgen::lauf {

int wandler_befehl(const std::string& was) {
  if (was != "start" && was != "stop" && was != "status") {
    std::cerr << "Aufruf: docgen [--drive C=ORDNER] wandler start|stop|status\n";
    return kAufrufFehler;
  }
  const std::string starter = plat::files::host_pfad(office::kWriter).string();
  std::error_code ec;
  if (!std::filesystem::exists(starter, ec)) {
    std::cerr << "docgen: LibreOffice ist nicht ordentlich installiert (" << starter
              << " fehlt; scripts/install-launchers.sh schreibt die Starter)\n";
    return kAufrufFehler;
  }
  const std::string schalter = "--wandler";
  char* argumente[] = {const_cast<char*>(starter.c_str()), const_cast<char*>(schalter.c_str()),
                       const_cast<char*>(was.c_str()), nullptr};
  ::execv(starter.c_str(), argumente);
  std::cerr << "docgen: " << starter << " lässt sich nicht starten: " << std::strerror(errno)
            << "\n";
  return kAufrufFehler;
}

}  // namespace docgen::lauf
