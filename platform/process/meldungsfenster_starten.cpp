#include "platform/process/meldungsfenster_starten.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/pfad.h"
#include "platform/process/programm.h"

namespace plat::process {
namespace {

namespace fs = std::filesystem;

constexpr const char* kImLaufwerk = "C:\\Program Files\\Bestattung\\bestattung-meldung";

// The message window beside the running program (/usr/bin where installed).
fs::path neben_dem_programm() {
  char puffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", puffer, sizeof puffer);
  if (n <= 0) return {};
  return fs::path(std::string(puffer, static_cast<std::size_t>(n))).parent_path() /
         "bestattung-meldung";
}

bool ausfuehrbar(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

bool bildschirm_genannt() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* w = std::getenv(name);
    if (w && *w) return true;
  }
  return false;
}

bool zeige_im_meldungsfenster(const std::string& titel, const std::string& text) {
  if (!bildschirm_genannt()) return false;
  for (const fs::path& fenster : {plat::files::host_pfad(kImLaufwerk), neben_dem_programm()}) {
    if (ausfuehrbar(fenster))
      return starte_host({fenster.string(), titel, text}, true) == kGestartet;
  }
  return false;
}

}  // namespace plat::process
