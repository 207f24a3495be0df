/*
 * Copies the text piece by piece, appending the replacement wherever `was` is found.
 */
#include "platform/text/ersetzen.h"

namespace plat::text {

std::string alle_ersetzt(std::string_view text, std::string_view was, std::string_view durch) {
  if (was.empty()) return std::string(text);
  std::string r;
  // When the replacement is longer, an eighth of the text is reserved on top.
  r.reserve(text.size() + (durch.size() > was.size() ? text.size() / 8 : 0));
  std::size_t von = 0;
  // The search resumes behind the match, so replacement text is never searched again.
  for (std::size_t p; (p = text.find(was, von)) != std::string_view::npos; von = p + was.size())
    r.append(text, von, p - von).append(durch);
  r.append(text, von, std::string_view::npos);
  return r;
}

}  // namespace plat::text
