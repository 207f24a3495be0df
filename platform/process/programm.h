// Running outside programs that the system names by their Windows paths.
//
//   int r = plat::process::starte_programm(
//       "C:\\Program Files\\LibreOffice\\program\\swriter.exe",
//       " --headless --convert-to pdf:\"writer_pdf_Export\" --outdir \"C:\\DERA\" "
//       "C:\\DERA\\HTML_Brief.html",
//       true);
//   if (r == plat::process::kGestartet) ...
//
// The program path is mapped onto the host (platform/files/pfad.h): outside
// programs stand at their Windows paths inside the drive folder, usually as
// small launcher scripts. The argument text is split as Windows programs
// split it and the Windows paths in it are mapped (argumente.h); all texts are
// code page 850 and reach the program as UTF-8.
//
// The command interpreter is carried out here instead of being started: a
// program whose file name is "cmd.exe" or "command.com", or no program at all
// (the system's default interpreter), with the argument text
//   "/C MD folder"              creates the folder (with missing parents) before
//                               the call returns;
//   "/C START Notepad file"     opens the file in the desktop's text editor
//                               (xdg-open), without waiting.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace plat::process {

// Start results. 0 is the only success; the others are the numbers that
// Windows gives for the same failures.
inline constexpr int kGestartet = 0;
inline constexpr int kNichtGefunden = 2;      // no file at the program path
inline constexpr int kZugriffVerweigert = 5;  // the file may not be run
inline constexpr int kStartFehler = 31;       // the system could not start a process
inline constexpr int kKeinProgramm = 193;     // the file is no program (no script, no binary)
// The command interpreter: the command failed or is not one it carries out.
inline constexpr int kBefehlFehler = 1;
// starte_mit_antwort: the program started but ended with a failing status.
inline constexpr int kProgrammFehler = 1067;

// Runs the program at `programm` (a Windows path, code page 850) with the
// argument text `parameter`. With `asynchron` it returns as soon as the
// program runs; the program is detached (a session of its own, standard
// streams on /dev/null) so that it neither holds the caller's output open nor
// becomes a zombie. Without it the call waits until the program ends; the
// program then shares the caller's standard streams. Either way the result
// says only whether the start succeeded, not how the program ended.
int starte_programm(std::string_view programm, std::string_view parameter, bool asynchron);

// Runs the program as starte_programm does, and takes its answer: a program
// that ends within `grenze` with a status other than 0 has failed
// (kProgrammFehler); one that ends with 0, or still runs when the bound has
// passed, has done its part (kGestartet). The program runs detached, as with
// `asynchron`, but keeps the caller's standard error, so that what it says
// reaches the caller's console. With `grenze` at its maximum the call waits
// until the program ends (synchronous, all streams the caller's).
//
// For the launchers at the office programs' paths: each hands its file to a
// program and ends at once, or says why it cannot and ends with a failing
// status (docs/betrieb.md, "Outside programs").
int starte_mit_antwort(std::string_view programm, std::string_view parameter,
                       std::chrono::milliseconds grenze);
inline constexpr std::chrono::milliseconds kBisZumEnde = std::chrono::milliseconds::max();

// Runs a host program (argv[0] a host path, or a name looked up in PATH when
// `im_pfad` is set) with arguments already in host form (UTF-8). Same modes and
// results as starte_programm.
int starte_host(const std::vector<std::string>& argv, bool asynchron, bool im_pfad = false);
// The same with the program's answer, as starte_mit_antwort.
int starte_host_mit_antwort(const std::vector<std::string>& argv, std::chrono::milliseconds grenze,
                            bool im_pfad = false);

}  // namespace plat::process
