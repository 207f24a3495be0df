#include "apps/xrechnung/anzeigen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "apps/xrechnung/bildschirm.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "platform/files/pfad.h"
#include "platform/process/programm.h"

namespace xrechnung {
namespace {

namespace fs = std::filesystem;

// The PDF viewer launcher that the office's setup writes at this Windows path.
constexpr const char* kBueroBetrachter =
    "C:\\Program Files (x86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRd32.exe";
// A viewer that has not failed within this time has taken the file.
constexpr std::chrono::milliseconds kViewerAntwort{3000};

fs::path zwischenspeicher() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return fs::path(cache) / "bestattung";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".cache" / "bestattung";
  return fs::temp_directory_path() / "bestattung";
}

bool schreibe_alles(int fd, const std::string& daten) {
  std::size_t geschrieben = 0;
  while (geschrieben < daten.size()) {
    const ssize_t n = ::write(fd, daten.data() + geschrieben, daten.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    geschrieben += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0;
}

// Writes the PDF under the invoice's name in `ordner`, with " (2)", " (3)", ...
// where that name is taken: each name is created exclusively, so that no file
// is ever overwritten, not even one that appears meanwhile. "" after a message.
fs::path schreibe_neu(const fs::path& ordner, const fs::path& stamm, const std::string& pdf) {
  for (int nummer = 1; nummer < 10000; ++nummer) {
    const std::string zusatz = nummer == 1 ? "" : " (" + std::to_string(nummer) + ")";
    fs::path ziel = ordner / (stamm.string() + zusatz + ".pdf");
    const int fd = ::open(ziel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      std::cerr << "xrechnung: " << ziel.string()
                << " lässt sich nicht anlegen: " << std::strerror(errno) << "\n";
      return {};
    }
    const bool ok = schreibe_alles(fd, pdf);
    const bool zu = ::close(fd) == 0;
    if (ok && zu) return ziel;
    std::cerr << "xrechnung: " << ziel.string()
              << " lässt sich nicht schreiben: " << std::strerror(errno) << "\n";
    std::error_code ec;
    fs::remove(ziel, ec);  // nothing half-written stays
    return {};
  }
  std::cerr << "xrechnung: Im Ordner " << ordner.string() << " ist kein Name mehr frei.\n";
  return {};
}

}  // namespace

int anzeigen_befehl(const fs::path& datei) {
  einvoice::lesen::Gelesen g = einvoice::lesen::lies_rechnung_datei(datei);
  if (!g.rechnung) {
    std::cerr << "xrechnung: " << g.fehler << "\n";
    return 2;
  }
  const fs::path ordner = zwischenspeicher();
  std::error_code ec;
  fs::create_directories(ordner, ec);
  if (!fs::is_directory(ordner, ec)) {
    std::cerr << "xrechnung: Der Zwischenspeicher " << ordner.string()
              << " lässt sich nicht anlegen.\n";
    return 2;
  }
  std::string pdf;
  {
    einvoice::lesbar::QtOhneBildschirm qt;
    pdf = einvoice::lesbar::lesbares_pdf(*g.rechnung);
  }
  const fs::path ziel = schreibe_neu(ordner, datei.stem(), pdf);
  if (ziel.empty()) return 2;
  std::cout << ziel.string() << std::endl;

  if (!bildschirm_da()) {
    std::cerr << "xrechnung: Kein Bildschirm (DISPLAY oder WAYLAND_DISPLAY ist nicht gesetzt): "
                 "das lesbare PDF liegt in "
              << ziel.string() << ".\n";
    return 1;
  }
  const fs::path buero = plat::files::host_pfad(kBueroBetrachter);
  const bool mit_starter = ::access(buero.c_str(), X_OK) == 0;
  const std::vector<std::string> aufruf = {mit_starter ? buero.string() : "xdg-open",
                                           ziel.string()};
  const int start = plat::process::starte_host_mit_antwort(aufruf, kViewerAntwort, !mit_starter);
  if (start == plat::process::kGestartet) return 0;
  std::cerr << "xrechnung: Das PDF-Programm (" << aufruf[0]
            << (start == plat::process::kProgrammFehler ? ") meldet einen Fehler"
                                                        : ") lässt sich nicht starten")
            << "; das lesbare PDF liegt in " << ziel.string() << ".\n";
  return 1;
}

}  // namespace xrechnung
