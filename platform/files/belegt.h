// "Held open by another program": the test the system makes before it writes
// a document that a word processor or PDF viewer may still have open.
#pragma once

#include <string_view>

namespace plat::files {

// True when the file exists and is in use elsewhere: it cannot be opened for
// reading, another open of it (in this or another process) holds an OS lock
// on any part of it (fcntl), or LibreOffice's lock file ".~lock.NAME#" lies
// beside it. A file that does not exist is not in use.
[[nodiscard]] bool in_benutzung(std::string_view windows_pfad);

}  // namespace plat::files
