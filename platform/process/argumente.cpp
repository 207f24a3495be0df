/*
 * Splits a Windows-style argument text and rewrites each argument for a Linux program.
 * zerlege_argumente makes one pass, tracking whether it is inside quotes and counting backslash
 * runs. host_argumente then decides per argument whether the whole argument is a path and goes
 * through files::host_pfad. If not, only the attachment path inside a mail field list is mapped,
 * and the rest goes from code page 850 to UTF-8.
 */
#include "platform/process/argumente.h"

#include <cctype>

#include "platform/files/pfad.h"
#include "platform/text/codepage.h"

namespace plat::process {
namespace {

std::string host(std::string_view windows_pfad) { return files::host_pfad(windows_pfad).string(); }

std::string utf8(std::string_view cp850) { return text::cp850_to_utf8(cp850); }

// The mail composer's field list: only the path of the attachment is mapped,
// the recipient, subject and body stay as written.
std::string mit_anhang(std::string_view argument) {
  // Only the first "attachment='" is used. Its value runs to the next apostrophe, or to the end
  // when none follows. Example: "x,attachment='C:\a.pdf'" becomes UTF-8 "x,attachment='", the host
  // path of C:\a.pdf, and UTF-8 "'".
  static constexpr std::string_view kAnhang = "attachment='";
  const std::size_t a = argument.find(kAnhang);
  if (a == std::string_view::npos) return utf8(argument);
  const std::size_t von = a + kAnhang.size();
  const std::size_t bis = argument.find('\'', von);
  const std::size_t ende = bis == std::string_view::npos ? argument.size() : bis;
  return utf8(argument.substr(0, von)) + host(argument.substr(von, ende - von)) +
         utf8(argument.substr(ende));
}

}  // namespace

std::vector<std::string> zerlege_argumente(std::string_view text) {
  std::vector<std::string> r;
  std::size_t i = 0;
  const std::size_t n = text.size();
  for (;;) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool in_anfuehrung = false;
    while (i < n) {
      const char c = text[i];
      if (!in_anfuehrung && (c == ' ' || c == '\t')) break;
      // The whole run of backslashes is consumed first. Three before a quote give one backslash
      // and a literal quote. Two give one backslash and leave the quote for the next pass, where
      // it toggles grouping.
      if (c == '\\') {
        std::size_t striche = 0;
        while (i < n && text[i] == '\\') {
          ++striche;
          ++i;
        }
        if (i < n && text[i] == '"') {
          arg.append(striche / 2, '\\');
          if (striche % 2 == 1) {
            arg += '"';
            ++i;
          }
          // An even count leaves the quote to group, below.
        } else {
          arg.append(striche, '\\');
        }
        continue;
      }
      if (c == '"') {
        // A doubled quote inside quotes is a literal quote and does not close the group.
        if (in_anfuehrung && i + 1 < n && text[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        in_anfuehrung = !in_anfuehrung;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    // Pushed even when empty, so "\"\" x" yields "" and "x".
    r.push_back(std::move(arg));
  }
  return r;
}

bool ist_windows_pfad(std::string_view a) {
  if (a.size() >= 3 && std::isalpha(static_cast<unsigned char>(a[0])) && a[1] == ':' &&
      (a[2] == '\\' || a[2] == '/'))
    return true;
  // The second form is a host path that continues with Windows separators. "/N" and "/C" contain
  // no backslash and stay as they are.
  return a.size() > 1 && a[0] == '/' && a.find('\\') != std::string_view::npos;
}

std::vector<std::string> host_argumente(const std::vector<std::string>& argumente) {
  std::vector<std::string> r;
  r.reserve(argumente.size());
  bool nach_outdir = false;
  for (const std::string& a : argumente) {
    if (nach_outdir || ist_windows_pfad(a))
      r.push_back(host(a));
    else
      r.push_back(mit_anhang(a));
    // Set from the current argument, so only the argument right after "--outdir" is forced to be a
    // path. "--outdir" itself goes through mit_anhang unchanged.
    nach_outdir = a == "--outdir";
  }
  return r;
}

}  // namespace plat::process
