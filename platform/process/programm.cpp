#include "platform/process/programm.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/process/argumente.h"
#include "platform/text/gross_klein.h"

namespace plat::process {
namespace {

namespace fs = std::filesystem;

std::string_view ohne_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The file name of a Windows path, in capitals.
std::string dateiname_gross(std::string_view pfad) {
  const std::size_t p = pfad.find_last_of("\\/:");
  return text::gross850(p == std::string_view::npos ? pfad : pfad.substr(p + 1));
}

bool ist_interpreter(std::string_view programm) {
  const std::string_view p = ohne_blanks(programm);
  if (p.empty()) return true;
  const std::string name = dateiname_gross(p);
  return name == "CMD.EXE" || name == "COMMAND.COM" || name == "CMD";
}

// Takes the next word (up to a blank) off the front of `rest`.
std::string_view wort(std::string_view& rest) {
  rest = ohne_blanks(rest);
  const std::size_t e = rest.find_first_of(" \t");
  const std::string_view w = rest.substr(0, e);
  rest = e == std::string_view::npos ? std::string_view() : rest.substr(e);
  return w;
}

// A path argument of the interpreter: the rest of the line, quotes removed.
std::string pfad_argument(std::string_view rest) {
  rest = ohne_blanks(rest);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
    rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

// How long the editor launcher is given to say that it cannot open a file.
constexpr std::chrono::milliseconds kEditorAntwort{5000};

int interpretiere(std::string_view parameter) {
  std::string_view rest = parameter;
  if (text::gross850(wort(rest)) != "/C") return kBefehlFehler;
  const std::string befehl = text::gross850(wort(rest));
  if (befehl == "MD" || befehl == "MKDIR") {
    const std::string ordner = pfad_argument(rest);
    if (ordner.empty()) return kBefehlFehler;
    // Synchronous: the folder exists when the call returns.
    return files::erstelle_ordner(ordner, true).ok() ? kGestartet : kBefehlFehler;
  }
  if (befehl == "START") {
    const std::string programm = text::gross850(wort(rest));
    if (programm != "NOTEPAD" && programm != "NOTEPAD.EXE") return kBefehlFehler;
    const std::string datei = pfad_argument(rest);
    if (datei.empty()) return kBefehlFehler;
    // The editor launcher at Notepad's own path, when it is installed, opens the file
    // and says why when it cannot (answering within the launchers' bound); else the
    // desktop's opener.
    const fs::path editor = files::host_pfad("C:\\Windows\\notepad.exe");
    std::error_code ec;
    if (fs::is_regular_file(editor, ec) && ::access(editor.c_str(), X_OK) == 0)
      return starte_host_mit_antwort({editor.string(), files::host_pfad(datei).string()},
                                     kEditorAntwort);
    return starte_host({"xdg-open", files::host_pfad(datei).string()}, true, true);
  }
  return kBefehlFehler;
}

// The host's argument vector for a program at its path and its argument text, or
// empty with `fehler` saying why it cannot be started. Only a program at its path
// is started; nothing is looked up elsewhere.
std::vector<std::string> aufruf(std::string_view programm, std::string_view parameter,
                                int& fehler) {
  const fs::path pfad = files::host_pfad(ohne_blanks(programm));
  std::error_code ec;
  if (!fs::is_regular_file(pfad, ec)) {
    fehler = kNichtGefunden;
    return {};
  }
  if (::access(pfad.c_str(), X_OK) != 0) {
    fehler = kZugriffVerweigert;
    return {};
  }
  std::vector<std::string> argv{pfad.string()};
  for (std::string& a : host_argumente(zerlege_argumente(parameter))) argv.push_back(std::move(a));
  return argv;
}

}  // namespace

int starte_programm(std::string_view programm, std::string_view parameter, bool asynchron) {
  if (ist_interpreter(programm)) return interpretiere(parameter);
  int fehler = 0;
  const std::vector<std::string> argv = aufruf(programm, parameter, fehler);
  return argv.empty() ? fehler : starte_host(argv, asynchron);
}

int starte_mit_antwort(std::string_view programm, std::string_view parameter,
                       std::chrono::milliseconds grenze) {
  if (ist_interpreter(programm)) return interpretiere(parameter);
  int fehler = 0;
  const std::vector<std::string> argv = aufruf(programm, parameter, fehler);
  return argv.empty() ? fehler : starte_host_mit_antwort(argv, grenze);
}

}  // namespace plat::process
