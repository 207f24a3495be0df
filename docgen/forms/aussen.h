// What the form documents need from outside programs and the file system
// beyond the plain file operations: starting a program at its Windows path,
// the in-use test before a document is written, full-precision file times and
// the running program's file name.
//
// Interim: until the platform's process layer takes these over, "/C MD" is
// carried out here, any other program reports that it could not be started
// (31), and no file counts as held open by another program.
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
