#include "docgen/forms/aussen.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/files/dateien.h"
#include "platform/files/pfad.h"

namespace docgen::formen::aussen {

int starte(std::string_view programm, std::string_view parameter, bool) {
  if (programm.empty() && parameter.substr(0, 6) == "/C MD ")
    return plat::files::erstelle_ordner(parameter.substr(6)).empty() ? 0 : 1;
  return plat::files::datei_existiert(programm) ? 31 : 2;
}

bool in_benutzung(std::string_view) { return false; }

std::optional<std::chrono::system_clock::time_point> aenderungszeit(std::string_view pfad) {
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(plat::files::host_pfad(pfad), ec);
  if (ec) return std::nullopt;
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::filesystem::file_time_type::clock::to_sys(t));
}

std::string programmname() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
}

}  // namespace docgen::formen::aussen
