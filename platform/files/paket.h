// Zip packages (OpenDocument files): read a part, replace parts.
//
//   plat::Ergebnis<std::string> inhalt = plat::files::lies_paketteil(pfad, "content.xml");
//   plat::Erfolg e = plat::files::ersetze_paketteile(pfad, {{"content.xml", neu}});
//
// Paths are Windows paths (pfad.h). Messages are code page 850, German,
// naming the file.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ergebnis/ergebnis.h"

namespace plat::files {

// The part `teil` of the package. Fails with Fehlt when the package has no
// such part, with Unlesbar when the package cannot be read.
Ergebnis<std::string> lies_paketteil(std::string_view windows_pfad, const std::string& teil);

// Replaces the named parts (each must exist already; they are compressed),
// keeping the order and the compression of every other part, so that an
// OpenDocument file keeps its uncompressed mimetype first. The package is written beside the file
// and renamed onto it: a failure leaves the old file as it was. Fails with
// Unlesbar when the package cannot be read, Fehlt when a part is not there,
// Schreiben when the new package cannot be written.
Erfolg ersetze_paketteile(std::string_view windows_pfad,
                          const std::map<std::string, std::string>& teile);

}  // namespace plat::files
