/*
 * Builds a file URL from a Windows path by mapping it to the host path and percent-escaping each
 * byte outside a small unreserved set.
 */
#include "platform/files/datei_url.h"

#include "platform/files/pfad.h"

namespace plat::files {

std::string datei_url(std::string_view windows_pfad) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string pfad = host_pfad(windows_pfad).string();
  std::string r = "file://";
  for (unsigned char c : pfad) {
    const bool frei = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (frei) {
      r += static_cast<char>(c);
    } else {
      r += '%';
      // High nibble, then low nibble: a blank becomes %20, and each byte of a multi-byte UTF-8
      // character is escaped on its own.
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

}  // namespace plat::files
