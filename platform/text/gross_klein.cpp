/*
 * Maps a text byte by byte through the character table, so its length never changes.
 */
#include "platform/text/gross_klein.h"

namespace plat::text {

std::string gross850(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = gross850(c);
  return r;
}

std::string klein850(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = klein850(c);
  return r;
}

}  // namespace plat::text
