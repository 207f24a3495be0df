// demo and einrichten: the commands of the installed package. Both run the
// scripts the package installs beside the converter (BT_PAKET_LIB, relative to
// the program's folder) with the installed programs and data:
//
//   docgen [--drive C=DIR] einrichten --data DIR   the launchers of an office
//   docgen demo [--drive C=DIR]                    the demo office and its documents
//
// From a build tree without the package they say where the checkout's scripts
// are.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/docgen/befehle.h"
#include "platform/files/pfad.h"

namespace docgen::lauf {
namespace {

namespace fs = std::filesystem;

struct Paket {
  fs::path bin, lib, daten;
};

std::optional<Paket> installiertes_paket() {
  std::error_code ec;
  const fs::path programm = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  Paket p{programm.parent_path(), (programm.parent_path() / BT_PAKET_LIB).lexically_normal(),
          (programm.parent_path() / BT_PAKET_DATEN).lexically_normal()};
  if (!fs::is_regular_file(p.lib / "install-launchers.sh", ec)) return std::nullopt;
  return p;
}

// Sets an environment variable the user did not set himself.
void vorgabe(const char* name, const fs::path& wert) { ::setenv(name, wert.c_str(), 0); }

[[noreturn]] void starte_skript(const fs::path& skript, std::vector<std::string> argumente) {
  std::vector<char*> argv;
  static std::string bash = "bash";
  argv.push_back(bash.data());
  std::string s = skript.string();
  argv.push_back(s.data());
  for (auto& a : argumente) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execvp("bash", argv.data());
  std::cerr << "docgen: " << skript.string()
            << " lässt sich nicht starten: " << std::strerror(errno) << "\n";
  std::exit(kAufrufFehler);
}

}  // namespace

std::optional<int> paket_befehl(int argc, char** argv) {
  // The command is the first word that is no option or an option's value.
  std::string befehl;
  std::optional<std::string> daten;
  bool fehler = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      daten = argv[++i];
    } else if (arg.starts_with("--data=")) {
      daten = std::string(arg.substr(7));
    } else if (befehl.empty() && !arg.starts_with("-")) {
      befehl = arg;
      if (befehl != "demo" && befehl != "einrichten") return std::nullopt;
    } else if (befehl.empty() && (arg == "--help" || arg == "-h")) {
      return std::nullopt;
    } else {
      fehler = true;
    }
  }
  if (befehl.empty()) return std::nullopt;
  if (fehler || (befehl == "einrichten") != daten.has_value()) {
    std::cerr << "Aufruf: docgen [--drive C=ORDNER] einrichten --data ORDNER\n"
                 "        docgen demo [--drive C=ORDNER]\n";
    return kAufrufFehler;
  }

  const std::optional<Paket> paket = installiertes_paket();
  if (!paket) {
    std::cerr << "docgen: " << befehl << " gehört zum installierten Paket; im Quellbaum: "
              << (befehl == "demo" ? "bash scripts/demo.sh [--drive C=ORDNER]"
                                   : "bash scripts/install-launchers.sh LAUFWERK DATENORDNER")
              << "\n";
    return kAufrufFehler;
  }
  const fs::path laufwerk = plat::files::laufwerk('C');
  ::setenv("BT_DRIVE_C", laufwerk.c_str(), 1);
  vorgabe("BT_STARTER", paket->lib / "office-starter");
  vorgabe("BT_MELDUNG", paket->bin / "bestattung-meldung");
  if (befehl == "einrichten") {
    std::error_code ec;
    const fs::path ordner = fs::absolute(*daten, ec);
    if (!fs::is_directory(ordner, ec)) {
      std::cerr << "docgen: Der Datenordner " << ordner.string() << " fehlt.\n";
      return kAufrufFehler;
    }
    starte_skript(paket->lib / "install-launchers.sh", {laufwerk.string(), ordner.string()});
  }
  vorgabe("BT_XRECHNUNG", paket->bin / "xrechnung");
  vorgabe("BT_DOCGEN", paket->bin / "docgen");
  vorgabe("BT_DEMO_DATEN", paket->daten / "demo" / "daten");
  vorgabe("BT_DEMO_RECHNUNG", paket->daten / "demo" / "demo-rechnung.txt");
  starte_skript(paket->lib / "demo-lauf.sh", {});
}

}  // namespace docgen::lauf
