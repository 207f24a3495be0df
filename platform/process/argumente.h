// Windows argument texts on Linux: splitting an argument text as Windows
// programs split it, and putting host paths in place of the Windows paths in
// the arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::process {

// Splits an argument text the way the C runtime of Windows programs does:
// blanks and tabs separate arguments; double quotes group (and are removed);
// inside quotes "" is one literal quote; 2n backslashes before a quote give n
// backslashes and the quote groups, 2n+1 give n backslashes and a literal
// quote; other backslashes stay as they are ("C:\DERA\x.pdf").
std::vector<std::string> zerlege_argumente(std::string_view text);

// The arguments as a Linux program receives them: code page 850 becomes
// UTF-8, and Windows paths become host paths (platform/files/pfad.h):
//   - an argument that is a path with a drive letter ("C:\DERA\x.html"), or a
//     host path continued the Windows way ("/srv/daten\Scans\x.html");
//   - the argument after "--outdir", whatever its form;
//   - the path in "attachment='...'" inside an argument (the mail composer's
//     list of fields).
// Everything else ("/N", "--headless", the filter options) stays as it is.
std::vector<std::string> host_argumente(const std::vector<std::string>& argumente);

// Whether `argument` is a Windows path as described above.
bool ist_windows_pfad(std::string_view argument);

}  // namespace plat::process
