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
  // Which file failed: the table layer refuses a faulty index for good but
  // lets the table's own errors pass.
  enum class Art {
    Tabelle,  // the table, its memo file, a lock, an operation it does not allow
    Index,    // an NTX file, or its fit to the table: the index is refused
  };

  // `utf8` is the message as written in the source (UTF-8); what() gives it
  // in code page 850, as program text is shown to the user.
  explicit TabellenFehler(const std::string& utf8, Art art = Art::Tabelle);
  // The message in UTF-8 (for the console and logs).
  const std::string& utf8() const { return utf8_; }
  Art art() const { return art_; }

 private:
  std::string utf8_;
  Art art_;
};

// A fault of an NTX file or of its fit to the table, naming the file.
inline TabellenFehler ntx_fehler(const std::string& utf8) {
  return TabellenFehler(utf8, TabellenFehler::Art::Index);
}

// "Die Tabelle <pfad> ist beschädigt: <grund>" as a TabellenFehler.
[[noreturn]] void beschaedigt(const std::string& pfad, const std::string& grund);

}  // namespace plat::tables
