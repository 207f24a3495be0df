// The dBase III memo file (DBT): 512-byte blocks; block 0 holds the number of
// the next free block; a memo starts at a block boundary and ends with two
// 0x1A bytes. Memos are never rewritten in place: a changed memo gets new
// blocks, so a record that is not committed keeps its old text intact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::tables {

class DbtMemo {
 public:
  static constexpr std::uint32_t kBlock = 512;
  // Longest memo text read or written. dBase III memos stay far below it; a
  // memo without an end mark within it is damage, not a text to load whole.
  static constexpr std::size_t kMaxText = std::size_t{1} << 20;

  // Opens the memo file; checks its header. Throws TabellenFehler naming it.
  DbtMemo(std::string pfad, bool schreibbar);
  ~DbtMemo();
  DbtMemo(const DbtMemo&) = delete;
  DbtMemo& operator=(const DbtMemo&) = delete;

  // Writes an empty memo file (header block only).
  static void erzeuge(const std::string& pfad);

  const std::string& pfad() const { return pfad_; }

  // The memo starting at `block`. Throws TabellenFehler naming the file when
  // the block lies outside the file or no end mark follows within kMaxText
  // bytes (a memo that runs to the end of the file without one is read up to
  // there).
  std::string lese(std::uint32_t block) const;
  // Stores `text` at the header's next free block (never over blocks already
  // in the file) and returns that block. Refused with a TabellenFehler, and
  // nothing written: text holding the end mark (two 0x1A bytes), text longer
  // than kMaxText, and a damaged header whose next free block lies beyond the
  // end of the file.
  std::uint32_t schreibe(const std::string& text);
  // Drops every memo (the table was emptied).
  void leere();

 private:
  std::string pfad_;
  int fd_ = -1;
};

}  // namespace plat::tables
