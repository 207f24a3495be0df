// office-starter: the compiled launcher that scripts/install-launchers.sh puts at
// LibreOffice's Windows program paths (swriter.exe, sdraw.exe), so that a warm
// conversion starts no shell and no Python:
//
//   swriter.exe --headless --convert-to pdf --outdir DIR FILE
//       hands the conversion to the running converter service and ends with its
//       result (0: every file written; 1: not converted, the reason on standard
//       error). When no service runs, or it cannot help (LibreOffice could not
//       load the file), the launcher's script beside it (swriter.sh) takes over:
//       it starts the service or converts cold. A service of another version
//       (another installed program) is handed to the script too, which ends it
//       and starts ours.
//   swriter.exe --wandler status|stop|start|vorstart
//       shows the service, ends it, or starts it (through the script) when
//       none of our version runs: "start" returns when its LibreOffice is ready and shows
//       the status, "vorstart" (the generator's, in the background) as soon as
//       the service runs, silently. Status 3: it does not run.
//   swriter.exe anything else
//       the script (opening files for editing).
//
// BT_WANDLER=kalt sends conversions to the script too; BT_WANDLER_ZEITEN=1
// prints the route and its times on standard error (a path: appended there),
// with the moment the launcher began (seconds since 1970) and the target's type.
#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "wandler/wandlerdienst.h"

namespace {

using wandler::Code;

// The install script rewrites or removes a launcher only when it finds this mark in it.
[[gnu::used]] const char kMarke[] = "bestattung-starter: written by scripts/install-launchers.sh";

constexpr int kFehler = 1;
constexpr int kLaeuftNicht = 3;

std::string eigener_pfad(const char* argv0) {
  if (std::strchr(argv0, '/')) return argv0;
  char puffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", puffer, sizeof puffer);
  return n > 0 ? std::string(puffer, static_cast<std::size_t>(n)) : argv0;
}

// The launcher's script beside it: swriter.exe -> swriter.sh.
std::string skript_pfad(const std::string& selbst) {
  const std::size_t punkt = selbst.rfind('.');
  const std::size_t schraeg = selbst.rfind('/');
  if (punkt != std::string::npos && (schraeg == std::string::npos || punkt > schraeg))
    return selbst.substr(0, punkt) + ".sh";
  return selbst + ".sh";
}

[[noreturn]] void skript_ausfuehren(const std::string& skript, char** argv) {
  std::vector<char*> a;
  a.push_back(const_cast<char*>(skript.c_str()));
  for (char** p = argv + 1; *p; ++p) a.push_back(*p);
  a.push_back(nullptr);
  ::execv(skript.c_str(), a.data());
  std::fprintf(stderr, "%s: das Startskript %s lässt sich nicht ausführen: %s\n", argv[0],
               skript.c_str(), std::strerror(errno));
  std::exit(kFehler);
}

// The target of a --convert-to call ("pdf:writer_pdf_Export" gives "pdf"); empty
// for any other call.
std::string umwandlungs_ziel(const std::vector<std::string>& argumente) {
  for (std::size_t i = 0; i < argumente.size(); ++i) {
    const std::string& a = argumente[i];
    const std::size_t gleich = a.find('=');
    const std::string_view name = std::string_view(a).substr(0, gleich);
    if (name != "--convert-to" && name != "-convert-to") continue;
    std::string wert = gleich != std::string::npos ? a.substr(gleich + 1)
                       : i + 1 < argumente.size()  ? argumente[i + 1]
                                                   : "";
    wert = wert.substr(0, wert.find(':'));
    return wert.empty() ? "?" : wert;
  }
  return "";
}

void berichte(const std::string& ziel, const std::string& zeile) {
  if (ziel == "1") {
    std::fprintf(stderr, "%s\n", zeile.c_str());
  } else if (std::FILE* f = std::fopen(ziel.c_str(), "a")) {
    std::fprintf(f, "%s\n", zeile.c_str());
    std::fclose(f);
  }
}

void melde(std::string_view text) {
  std::fprintf(stderr, "wandler: %.*s\n", static_cast<int>(text.size()), text.data());
}

// A conversion through the running service; Kalt, AndereVersion or NichtErreicht
// hand it on.
Code warm_umwandeln(const std::vector<std::string>& argumente, const std::string& ziel) {
  const auto beginn = std::chrono::steady_clock::now();
  const double seit_1970 =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  wandler::Verbindung verbindung(wandler::wandler_ordner());
  if (!verbindung.offen()) return Code::NichtErreicht;
  char ordner[PATH_MAX];
  if (!::getcwd(ordner, sizeof ordner)) return Code::NichtErreicht;
  const wandler::Ergebnis e =
      verbindung.frage(wandler::umwandlungs_anfrage(argumente, ordner),
                       [](std::string_view, std::string_view text) { melde(text); });
  const char* zeiten = std::getenv("BT_WANDLER_ZEITEN");
  if (e.code == Code::Fertig && zeiten && *zeiten) {
    const double gesamt =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    char zeile[200];
    std::snprintf(zeile, sizeof zeile,
                  "wandler: warm, gesamt %.3f s, davon LibreOffice %.3f s, Warteschlange %.3f s, "
                  "Beginn %.6f [%.20s]",
                  gesamt, e.libreoffice, e.warteschlange, seit_1970, ziel.c_str());
    berichte(zeiten, zeile);
  }
  return e.code;
}

// --wandler status|stop: answered here when the service runs.
int verwalten(const std::string& befehl) {
  const std::string ordner = wandler::wandler_ordner();
  wandler::Verbindung verbindung(ordner);
  if (!verbindung.offen()) {
    std::printf("Der Umwandlungsdienst läuft nicht.\n");
    return befehl == "stop" ? 0 : kLaeuftNicht;
  }
  const bool stop = befehl == "stop";
  // Status and end are asked of a service of any version.
  const auto e = verbindung.frage(
      wandler::frage_anfrage(stop ? "ende" : "status"),
      [](std::string_view, std::string_view text) {
        std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
      },
      false);
  if (e.code == Code::NichtErreicht) {
    // No answer: a service that was ending as we asked (its socket goes a moment
    // after its process was killed) is not taken for a live one.
    for (int i = 0; i < 20; ++i) {
      if (!wandler::Verbindung(ordner).offen()) {
        std::printf(stop ? "Der Umwandlungsdienst ist beendet.\n"
                         : "Der Umwandlungsdienst läuft nicht.\n");
        return stop ? 0 : kLaeuftNicht;
      }
      ::usleep(50'000);
    }
    std::printf("Der Umwandlungsdienst antwortet nicht.\n");
    return kFehler;
  }
  if (e.code != Code::Fertig) return kFehler;
  if (!stop) return 0;
  // It ends once the conversions it holds are done.
  for (int i = 0; i < 1200; ++i) {
    if (!wandler::Verbindung(ordner).offen()) {
      std::printf("Der Umwandlungsdienst ist beendet.\n");
      return 0;
    }
    ::usleep(50'000);
  }
  std::printf("Der Umwandlungsdienst endet nicht.\n");
  return kFehler;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string skript = skript_pfad(eigener_pfad(argv[0]));
  const std::vector<std::string> argumente(argv + 1, argv + argc);
  if (argumente.size() == 2 && argumente[0] == "--wandler") {
    if (argumente[1] == "status" || argumente[1] == "stop") return verwalten(argumente[1]);
    const bool laeuft = wandler::dienst_passt(wandler::wandler_ordner());
    // (A service that ended as it was asked is started again by the script.)
    if (argumente[1] == "start" && laeuft) {
      if (const int r = verwalten("status"); r != kLaeuftNicht) return r;
    }
    if (argumente[1] == "vorstart" && laeuft) return 0;
  } else if (const std::string ziel = umwandlungs_ziel(argumente); !ziel.empty()) {
    const char* route = std::getenv("BT_WANDLER");
    if (!route || std::string_view(route) != "kalt") {
      const Code code = warm_umwandeln(argumente, ziel);
      if (code == Code::Fertig) return 0;
      if (code == Code::Fehlgeschlagen) return kFehler;
      // LibreOffice could not load the file: its own command line may still manage.
      if (code == Code::Kalt) ::setenv("BT_WANDLER", "kalt", 1);
    }
  }
  skript_ausfuehren(skript, argv);
}
