// Folder listings by name pattern, with the files' times, and copying a file.
//
//   for (const auto& e : dateien("D:\\Scans\\Dokumente\\001001\\Antrag\\Antrag_001001_*.html"))
//     ... e.name, e.geaendert ...
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ergebnis/ergebnis.h"

namespace plat::files {

struct DateiEintrag {
  std::string name;                                 // the file name as it is on disk, code page 850
  std::chrono::system_clock::time_point geaendert;  // last modification, full precision
};

// The regular files of a folder whose names match the last part of
// `windows_muster`: "*" stands for any run of characters, "?" for one, and
// letters match without regard to case, as Windows matches them. The folder
// part is a Windows path (pfad.h). Newest first; an empty list when the
// folder does not exist.
std::vector<DateiEintrag> dateien(std::string_view windows_muster);

// True when any file matches (the same rules).
bool muster_existiert(std::string_view windows_muster);

// Copies `quelle` onto `ziel`, replacing it whole (written beside it and
// renamed, as schreibe_datei_atomar does). A failure names the file: Fehlt
// when `quelle` cannot be read, else as schreibe_datei_atomar.
Erfolg kopiere_datei(std::string_view quelle, std::string_view ziel);

}  // namespace plat::files
