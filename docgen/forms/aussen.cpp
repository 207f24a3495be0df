/*
 * Forwards program starts, the in-use test and file times to the platform process and file layers,
 * and reads the running program's file name from the /proc/self/exe link.
 */
#include "docgen/forms/aussen.h"

#include <filesystem>
#include <system_error>

#include "platform/files/belegt.h"
#include "platform/files/dateizeit.h"
#include "platform/process/programm.h"

namespace docgen::formen::aussen {

int starte(std::string_view programm, std::string_view parameter, bool asynchron) {
  return plat::process::starte_programm(programm, parameter, asynchron);
}

bool in_benutzung(std::string_view pfad) { return plat::files::in_benutzung(pfad); }

std::optional<std::chrono::system_clock::time_point> aenderungszeit(std::string_view pfad) {
  return plat::files::aenderungszeit(pfad);
}

std::string programmname() {
  std::error_code ec;
  // With an error code, a failed read_symlink returns an empty path, so the name is then "".
  return std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
}

}  // namespace docgen::formen::aussen
