/*
 * Maps Windows paths in code page 850 onto host paths. A drive letter resolves first through an
 * in-process table, then through a BT_DRIVE_<letter> environment variable, then to a folder under
 * the user's data directory. Each name is then matched without regard to case against what exists
 * on disk. The table is filled by setze_laufwerk, directly or through --drive arguments, and
 * emptied by vergiss_laufwerke. A separate check tells whether a name would lead out of its
 * folder.
 */
#include "platform/files/pfad.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>
#include <vector>

#include "platform/text/codepage.h"

namespace plat::files {
namespace fs = std::filesystem;
namespace {

// Keys are upper-case drive letters.
std::map<char, fs::path>& zuordnungen() {
  static std::map<char, fs::path> m;
  return m;
}

char gross(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool ist_buchstabe(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// XDG_DATA_HOME is used only when it is absolute; otherwise ~/.local/share, and the temp directory
// when HOME is unset or empty.
fs::path benutzer_datenordner() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return fs::path(xdg);
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share";
  return fs::temp_directory_path();
}

// Lower-case form of a UTF-8 name for comparing names as Windows does: ASCII
// letters and the Latin-1 letters (the accented letters of code page 850).
std::string gefaltet(std::string_view utf8) {
  std::string r(utf8);
  for (std::size_t i = 0; i < r.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(r[i]);
    // ASCII letters are lowered. A byte 0xC3 followed by 0x80 to 0x9E gets 0x20 added to the
    // second byte, so "Ä" (C3 84) becomes "ä" (C3 A4); 0x97 is skipped because it has no
    // lower-case pair.
    if (c < 0x80) {
      r[i] = static_cast<char>(std::tolower(c));
    } else if (c == 0xC3 && i + 1 < r.size()) {
      unsigned char d = static_cast<unsigned char>(r[i + 1]);
      if (d >= 0x80 && d <= 0x9E && d != 0x97) r[i + 1] = static_cast<char>(d + 0x20);
      // The second byte is skipped so it is not read as a lead byte.
      ++i;
    }
  }
  return r;
}

// The name of an entry of `ordner` that equals `name` without regard to case;
// `name` itself when it exists as written or nothing matches.
std::string passender_name(const fs::path& ordner, const std::string& name) {
  std::error_code ec;
  // The exact name is tried first to spare a directory scan; if the folder is missing or
  // unreadable, the name is returned as written.
  if (fs::exists(ordner / name, ec)) return name;
  if (!fs::is_directory(ordner, ec)) return name;
  const std::string gesucht = gefaltet(name);
  // When several entries fold to the same name, the first in directory order wins.
  for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
    std::string kandidat = it->path().filename().string();
    if (gefaltet(kandidat) == gesucht) return kandidat;
  }
  return name;
}

// Splits on both kinds of separator and drops empty parts, so "\\a\\\\b/" gives "a" and "b".
std::vector<std::string> teile(std::string_view pfad) {
  std::vector<std::string> r;
  std::string teil;
  for (char c : pfad) {
    if (c == '\\' || c == '/') {
      if (!teil.empty()) r.push_back(teil);
      teil.clear();
    } else {
      teil += c;
    }
  }
  if (!teil.empty()) r.push_back(teil);
  return r;
}

}  // namespace

std::string name_gefaltet(std::string_view utf8) { return gefaltet(utf8); }

fs::path laufwerk(char buchstabe) {
  const char b = gross(buchstabe);
  auto& m = zuordnungen();
  if (auto it = m.find(b); it != m.end()) return it->second;
  // For drive c the variable is BT_DRIVE_C.
  const std::string var = std::string("BT_DRIVE_") + b;
  if (const char* wert = std::getenv(var.c_str()); wert && *wert) return fs::path(wert);
  // For example, drive C without a mapping becomes <data folder>/bestattung/laufwerk_c.
  return benutzer_datenordner() / "bestattung" /
         (std::string("laufwerk_") +
          static_cast<char>(std::tolower(static_cast<unsigned char>(b))));
}

void setze_laufwerk(char buchstabe, const fs::path& ordner) {
  std::error_code ec;
  // The folder is stored absolute and normalized; if making it absolute fails, it is stored as
  // given.
  fs::path p = fs::absolute(ordner, ec);
  zuordnungen()[gross(buchstabe)] = ec ? ordner : p.lexically_normal();
}

void vergiss_laufwerke() { zuordnungen().clear(); }

// Removes --drive options from argv, moves the other arguments up, sets argc to the new count and
// ends argv with a null pointer. Only the first malformed value is reported; valid ones before or
// after it still take effect. A trailing "--drive" with no value counts as malformed.
std::string laufwerk_argumente(int& argc, char** argv) {
  std::string fehler;
  int ziel = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view wert;
    bool ist_option = false;
    if (arg == "--drive") {
      ist_option = true;
      if (i + 1 < argc) wert = argv[++i];
    } else if (arg.substr(0, 8) == "--drive=") {
      ist_option = true;
      wert = arg.substr(8);
    }
    if (!ist_option) {
      argv[ziel++] = argv[i];
      continue;
    }
    // The value needs a letter, '=' and at least one character of folder, so "C=" fails and "C=/x"
    // passes.
    if (wert.size() < 3 || !ist_buchstabe(wert[0]) || wert[1] != '=') {
      if (fehler.empty()) {
        fehler =
            "Die Angabe --drive erwartet LAUFWERK=ORDNER, zum Beispiel --drive C=/home/buero/c "
            "(erhalten: \"" +
            std::string(wert) + "\").";
      }
      continue;
    }
    setze_laufwerk(wert[0], fs::path(std::string(wert.substr(2))));
  }
  argc = ziel;
  if (ziel >= 0) argv[ziel] = nullptr;
  return fehler;
}

fs::path host_pfad(std::string_view windows_pfad) {
  fs::path basis;
  std::string_view rest = windows_pfad;
  // A leading '/' marks a host path that is kept as it is.
  if (!rest.empty() && rest[0] == '/') {
    // A host path; the system may have joined a Windows part onto it (a data
    // folder off the mapped drives + "F\Seite.png"), whose backslashes and
    // letter case are read as on Windows.
    basis = "/";
  } else if (rest.size() >= 2 && ist_buchstabe(rest[0]) && rest[1] == ':') {
    basis = laufwerk(rest[0]);
    rest.remove_prefix(2);
  } else if (!rest.empty() && rest[0] == '\\') {
    // A leading backslash means the root of drive C.
    basis = laufwerk('C');
  } else {
    std::error_code ec;
    // Relative paths are resolved against the current directory; if that lookup fails, the base
    // stays empty.
    basis = fs::current_path(ec);
  }
  fs::path ergebnis = basis;
  // Once a part does not exist, the parts after it are appended as written, since there is nothing
  // on disk to match them against.
  bool vorhanden = true;  // while the folder so far exists, names are matched against it
  for (const std::string& teil : teile(rest)) {
    // Each part is converted from code page 850 to UTF-8 before it is matched.
    std::string name = text::convert_lossy(teil, text::CodePage::Cp850, text::CodePage::Utf8);
    // "." and ".." are appended unchanged and are not matched.
    if (name == "." || name == "..") {
      ergebnis /= name;
      continue;
    }
    if (vorhanden) {
      name = passender_name(ergebnis, name);
      std::error_code ec;
      vorhanden = fs::exists(ergebnis / name, ec);
    }
    ergebnis /= name;
  }
  return ergebnis;
}

// True for a rooted name, for any name with a colon, or for a part made only of dots and blanks
// that contains "..". For example, "a\\.. \\b" gives true, while "..a" and "." give false.
bool verlaesst_ordner(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/' || name.find(':') != std::string_view::npos) return true;
  std::size_t a = 0;
  // The condition a <= size lets an empty part after a final separator be visited; the loop ends
  // once a reaches size + 1.
  while (a <= name.size()) {
    std::size_t t = name.find_first_of("\\/", a);
    if (t == std::string_view::npos) t = name.size();
    const std::string_view teil = name.substr(a, t - a);
    // Windows drops dots and blanks at a name's end: "..", "..." and ".. " are one.
    if (teil.find("..") != std::string_view::npos &&
        teil.find_first_not_of(". ") == std::string_view::npos)
      return true;
    a = t + 1;
  }
  return false;
}

}  // namespace plat::files
