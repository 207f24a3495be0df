// The dBase III memo file (DBT): 512-byte blocks; block 0 holds the number of
// the next free block; a memo starts at a block boundary and ends with two
// 0x1A bytes.
//
// Writes are ordered so that a crash at any moment leaves the old text or the
// new one, never a mix and never a pointer into unwritten blocks:
//   new blocks:  1. the memo's blocks at the end of the file, 2. flush,
//                3. the header's next free block, 4. (the table) flush, then
//                the record's pointer.
//   in place:    a text that extends the memo (a note appended) and fits its
//                blocks, or that belongs to the last memo of the file:
//                1. everything after the old end mark's two bytes (blocks
//                added at the end of the file: 2. flush, 3. the header's next
//                free block), 4. flush, 5. the two bytes of the old end mark,
//                one write inside one sector: until then every reader stops
//                at the old end mark and sees the old text.
// A text that is not an extension of the memo always gets new blocks: written
// over its old blocks, a crash could leave half of each.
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
  // Writes `text` in place of the memo at `block` when it extends that memo
  // (starts with its text) and either fits its blocks or the memo is the last
  // one in the file (see the order above). False, and nothing written, when it
  // cannot be done that way; the same refusals as schreibe.
  [[nodiscard]] bool ergaenze(std::uint32_t block, const std::string& text);
  // Flushes the file to disk.
  void sync();
  // Drops every memo (the table was emptied): the header first, then the
  // file is cut to it, so that the file stays a valid memo file throughout.
  void leere();

 private:
  void pruefe_text(const std::string& text) const;
  std::uint32_t naechster_freier(std::uint64_t groesse) const;
  void flush();

  std::string pfad_;
  int fd_ = -1;
  bool ungesynct_ = false;
};

}  // namespace plat::tables
