// The error of the table layer: a file that cannot be opened, is damaged, or
// an operation the table does not allow. The message names the file.
//
// The table layer writes its messages in UTF-8: German text as text, joined
// with paths, field names and system messages as they come (utf8(), for the
// console and logs). what() is the one place where such a message becomes
// program text (code page 850); a character that code page lacks, as a path
// may hold, becomes "?".
#pragma once

#include <stdexcept>
#include <string>

namespace plat::tables {

class TabellenFehler : public std::runtime_error {
 public:
  explicit TabellenFehler(const std::string& meldung_utf8);
  // The message in UTF-8 (for the console and logs).
  const std::string& utf8() const { return utf8_; }

 private:
  std::string utf8_;
};

// "Die Tabelle <pfad> ist beschädigt: <grund>" as a TabellenFehler.
[[noreturn]] void beschaedigt(const std::string& pfad, const std::string& grund);

}  // namespace plat::tables
