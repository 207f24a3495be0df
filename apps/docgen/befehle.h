// The commands of the runner `docgen`. Each runs once the host data is set
// up (tables open and positioned, host variables created) and returns the
// exit code. A new command is one function in its own file and one line in
// befehle.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace docgen::lauf {

// Exit codes of the runner.
inline constexpr int kErfolg = 0;
inline constexpr int kAusdruckFehler = 1;  // an evaluation failed (shown and logged)
inline constexpr int kAufrufFehler = 2;    // bad command line, data folder or case
inline constexpr int kKeinDokument = 3;    // the driver made no document (cancelled, edit mode)

struct Befehl {
  const char* name;
  const char* argumente;  // for the usage text, e.g. "EXPR"
  int anzahl_argumente;
  // Arguments in code page 850.
  int (*ausfuehren)(const std::vector<std::string>& argumente);
  // Options may follow, up to this many arguments in all (0: exactly
  // anzahl_argumente); the command checks them itself.
  int hoechstens = 0;
  // The command shows windows (the list window, questions) when a display is
  // there and nothing is answered ahead.
  bool mit_fenster = false;
};

const std::vector<Befehl>& befehle();

// Writes program text (code page 850) to standard output as UTF-8, with a line end.
void ausgeben(const std::string& cp850);

// Reads the text file `name` (code page 850; "-" for standard input, a
// relative name from the start folder) as Windows-1252 into `text` (code page
// 850). Returns kErfolg, or kAufrufFehler after a message on standard error.
int lies_vorlage(const std::string& name, std::string& text);

// Writes program text to standard output in Windows-1252; a character that
// Windows-1252 lacks gives a message naming `was` and kAusdruckFehler.
int ausgeben_1252(const std::string& cp850, const std::string& was);

// The folder the runner was started in (relative file arguments are read from
// there; the host's current folder is the data folder).
std::filesystem::path& start_ordner();

// Whether the run was given a case (--case); without one, work area 1 stands
// on the first case.
bool& mit_fall();

// The commands.
int replace_befehl(const std::vector<std::string>& argumente);
int eval_befehl(const std::vector<std::string>& argumente);
int type_befehl(const std::vector<std::string>& argumente);
int inditext_befehl(const std::vector<std::string>& argumente);
int layout_befehl(const std::vector<std::string>& argumente);
int pruefen_befehl(const std::vector<std::string>& argumente);
// Needs no data folder: runs before the host data are set up (argument UTF-8).
int wandler_befehl(const std::string& was);
// demo and einrichten, the commands of the installed package: they run before
// the host data are set up, on the whole command line (the drive options
// taken out). Nothing when the command line names another command; otherwise
// the exit code (when it does not replace the program by the package's script).
std::optional<int> paket_befehl(int argc, char** argv);

}  // namespace docgen::lauf
