// Files and folders under Windows paths (see pfad.h for how paths are mapped).
//
//   if (plat::Erfolg e = erstelle_ordner(p, false); !e) zeige(e.meldung());
//   plat::Erfolg e = schreibe_datei_atomar("C:\\Vuvuvira\\xR\\R17\\R17_zug.xml", text);
//
// Functions that can fail return a plat::Erfolg: its message is German, code
// page 850, with the path and the reason; its kind is Fehlt where a folder on
// the way is not there, Schreiben for any other failure to create or write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ergebnis/ergebnis.h"

namespace plat::files {

[[nodiscard]] bool datei_existiert(std::string_view windows_pfad);   // a regular file
[[nodiscard]] bool ordner_existiert(std::string_view windows_pfad);  // a folder

// Creates the folder. With `mit_uebergeordneten` missing parent folders are
// created too (as "MD" does); without, the parent must exist. Creation is
// synchronous: the folder exists when the call returns. An existing folder is
// no error.
Erfolg erstelle_ordner(std::string_view windows_pfad, bool mit_uebergeordneten = true);

// Writes `inhalt` as the whole new content of the file: first into a temporary
// file beside it, flushed to disk, then renamed over the old file. A crash or a
// full disk therefore leaves either the old file or the complete new one, never
// a half-written file. The folder must exist.
Erfolg schreibe_datei_atomar(std::string_view windows_pfad, std::string_view inhalt);
// The same for a path of the host (a command line's output file); the
// message is code page 850 as well.
Erfolg schreibe_host_datei_atomar(const std::filesystem::path& ziel, std::string_view inhalt);

// The whole content of a file, or nullopt when it cannot be read.
[[nodiscard]] std::optional<std::string> lies_datei(std::string_view windows_pfad);
// At most the first `hoechstens` bytes of a file (a file that may be large
// but of which only the start counts), or nullopt when it cannot be read.
[[nodiscard]] std::optional<std::string> lies_anfang(std::string_view windows_pfad,
                                                     std::size_t hoechstens);

// Creates an empty file when there is none (the folder must exist); an
// existing file is left as it is.
Erfolg lege_datei_an(std::string_view windows_pfad);
// The size of a file in bytes; nullopt when it is no readable regular file.
[[nodiscard]] std::optional<std::uintmax_t> dateigroesse(std::string_view windows_pfad);
// Writes `inhalt` over the file from its first byte, in place: the file stays
// the same file (whoever holds it open reads the new bytes) and keeps what
// stood beyond the new content. For files that a program rewrites rather than
// replaces; everything else is written with schreibe_datei_atomar. The file
// must exist.
Erfolg schreibe_an_ort(std::string_view windows_pfad, std::string_view inhalt);

}  // namespace plat::files
