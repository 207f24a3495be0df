// What the form documents need from outside programs and the file system
// beyond the plain file operations, on the platform's process and file layers:
// starting a program at its Windows path (platform/process/programm.h, with
// the command interpreter's "/C MD"), the in-use test before a document is
// written (platform/files/belegt.h), full-precision file times
// (platform/files/dateizeit.h) and the running program's file name.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace docgen::formen::aussen {

// Starts the program (Windows path) with the argument text; 0 when started.
int starte(std::string_view programm, std::string_view parameter, bool asynchron);
// True when the file exists and another program holds it open.
bool in_benutzung(std::string_view pfad);
// The file's modification time at full precision; nullopt when it is missing.
std::optional<std::chrono::system_clock::time_point> aenderungszeit(std::string_view pfad);
// The file name of the running program ("docgen").
std::string programmname();

}  // namespace docgen::formen::aussen
