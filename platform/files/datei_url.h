// A file's address for documents that outside programs read: a word
// processor on this system finds "file:///home/..." where the system wrote
// "C:\...".
#pragma once

#include <string>
#include <string_view>

namespace plat::files {

// "file://" + the host path of the Windows path (pfad.h), every byte outside
// letters, digits and "/-._~" written as %XX of its UTF-8 form, so that the
// address is plain ASCII and holds no blank, quote or bracket.
std::string datei_url(std::string_view windows_pfad);

}  // namespace plat::files
