// Files and folders under Windows paths (see pfad.h for how paths are mapped).
//
//   if (!ordner_existiert(p)) fehler = erstelle_ordner(p, false);
//   fehler = schreibe_datei_atomar("C:\\Vuvuvira\\xR\\R17\\R17_zug.xml", text);
//
// Functions that can fail return an error text in code page 850 (German, with
// the host path and the reason); an empty text means success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat::files {

bool datei_existiert(std::string_view windows_pfad);   // a regular file
bool ordner_existiert(std::string_view windows_pfad);  // a folder

// Creates the folder. With `mit_uebergeordneten` missing parent folders are
// created too (as "MD" does); without, the parent must exist. Creation is
// synchronous: the folder exists when the call returns. An existing folder is
// no error.
std::string erstelle_ordner(std::string_view windows_pfad, bool mit_uebergeordneten = true);

// Writes `inhalt` as the whole new content of the file: first into a temporary
// file beside it, flushed to disk, then renamed over the old file. A crash or a
// full disk therefore leaves either the old file or the complete new one, never
// a half-written file. The folder must exist.
std::string schreibe_datei_atomar(std::string_view windows_pfad, std::string_view inhalt);
// The same for a path of the host (a command line's output file); the error
// text is code page 850 as well.
std::string schreibe_host_datei_atomar(const std::filesystem::path& ziel, std::string_view inhalt);

// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> lies_datei(std::string_view windows_pfad);
// At most the first `hoechstens` bytes of a file (a file that may be large
// but of which only the start counts), or nullopt when it cannot be read.
std::optional<std::string> lies_anfang(std::string_view windows_pfad, std::size_t hoechstens);

// Creates an empty file when there is none (the folder must exist); an
// existing file is left as it is.
std::string lege_datei_an(std::string_view windows_pfad);
// The size of a file in bytes; nullopt when it is no readable regular file.
std::optional<std::uintmax_t> dateigroesse(std::string_view windows_pfad);
// Writes `inhalt` over the file from its first byte, in place: the file stays
// the same file (whoever holds it open reads the new bytes) and keeps what
// stood beyond the new content. For files that a program rewrites rather than
// replaces; everything else is written with schreibe_datei_atomar. The file
// must exist.
std::string schreibe_an_ort(std::string_view windows_pfad, std::string_view inhalt);

}  // namespace plat::files
