// Zip packages (OpenDocument files): read a part, replace parts.
//
//   std::string fehler;
//   auto inhalt = plat::files::lies_paketteil(pfad, "content.xml", fehler);
//   fehler = plat::files::ersetze_paketteile(pfad, {{"content.xml", neu}});
//
// Paths are Windows paths (pfad.h). Error texts are code page 850, German,
// naming the file; an empty text means success.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace plat::files {

// The part `teil` of the package; nullopt with `fehler` empty when the package
// has no such part, nullopt with `fehler` set when the package cannot be read.
std::optional<std::string> lies_paketteil(std::string_view windows_pfad, const std::string& teil,
                                          std::string& fehler);

// Replaces the named parts (each must exist already; they are compressed),
// keeping the order and the compression of every other part, so that an
// OpenDocument file keeps its uncompressed mimetype first. The package is written beside the file
// and renamed onto it: a failure leaves the old file as it was.
std::string ersetze_paketteile(std::string_view windows_pfad,
                               const std::map<std::string, std::string>& teile);

}  // namespace plat::files
