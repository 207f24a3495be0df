// The host's Clipper index files (NTX), read only.
//
// An NTX file is a B-tree of 1024-byte pages. Page 0 is the header (all
// numbers little-endian):
//
//   0  u16 signature (6; 3 from older writers; 7 and 14 mark conditional and
//                     temporary indexes, which are not taken)
//   2  u16 indexing version (a change counter)
//   4  u32 file offset of the root page
//   8  u32 file offset of the first unused page
//  12  u16 item size (key size + 8)
//  14  u16 key size
//  16  u16 decimals of a numeric key
//  18  u16 most keys a page holds
//  20  u16 half of that
//  22  the key expression, NUL-terminated, at most 256 bytes
// 278  u8  unique flag
//
// Every other page: u16 count n of keys in it, then max + 1 u16 offsets of its
// items inside the page, then the items. An item is the u32 file offset of the
// page to its left (0 in a leaf), the u32 record number and the key (key size
// bytes, the table's bytes padded with blanks). Item n holds only the offset
// of the rightmost page. Keys inside the tree count too: in order, the pages
// left of item i come before item i. Keys compare byte by byte.
//
// NtxDatei walks that tree with a cursor. It trusts nothing: every page read is
// checked (count, offsets, page pointers, leaf or inner page throughout, keys in
// order and within the bounds the page above sets), walks are bounded in depth,
// and anything that does not add up throws TabellenFehler naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/tabellen_fehler.h"

namespace plat::tables {

struct NtxKopf {
  std::uint16_t signatur = 0;
  std::uint16_t version = 0;
  std::uint32_t wurzel = 0;
  std::uint32_t frei = 0;
  std::uint16_t eintrag_groesse = 0;
  std::uint16_t schluessel_laenge = 0;
  std::uint16_t dezimalen = 0;
  std::uint16_t max_schluessel = 0;
  std::uint16_t halbe_seite = 0;
  std::string ausdruck;  // as stored (the table's code page)
  bool eindeutig = false;
};

inline constexpr std::size_t kNtxSeite = 1024;

// Parses and checks the header page (`bytes` holds kNtxSeite bytes) of the
// file `pfad` of `groesse` bytes.
NtxKopf lies_ntx_kopf(std::string_view bytes, std::uint64_t groesse, const std::string& pfad);

class NtxDatei {
 public:
  // Opens the file read only and checks its header. Throws TabellenFehler
  // naming the file when it is missing, unreadable, damaged or of a kind not
  // taken.
  explicit NtxDatei(std::string pfad);
  ~NtxDatei();
  NtxDatei(const NtxDatei&) = delete;
  NtxDatei& operator=(const NtxDatei&) = delete;

  const std::string& pfad() const { return pfad_; }
  const NtxKopf& kopf() const { return kopf_; }

  // Cursor moves; false (and no current key) when there is none. They read the
  // pages afresh, so that what the host wrote meanwhile counts.
  bool erster();
  bool letzter();
  bool naechster();
  bool vorheriger();
  // Positions on the first key that is not less than `schluessel` (exactly key
  // size bytes).
  bool suche_ab(std::string_view schluessel);

  bool steht() const { return !stufen_.empty(); }
  long satz() const;                    // record number of the current key
  std::string_view schluessel() const;  // the current key, key size bytes

  // "Der Index <pfad> ist beschädigt: <grund>" as a TabellenFehler of the
  // kind Index.
  [[noreturn]] void beschaedigt(const std::string& grund) const;

 private:
  struct Eintrag {
    std::uint32_t links = 0;
    std::uint32_t satz = 0;
    std::uint32_t schluessel = 0;  // offset of the key inside the page's bytes
  };
  struct Seite {
    std::uint32_t versatz = 0;
    std::string bytes;
    std::vector<Eintrag> eintraege;  // n + 1: the last holds only the rightmost page
    bool blatt = true;
    int anzahl() const { return static_cast<int>(eintraege.size()) - 1; }
    std::string_view key(int i, std::size_t laenge) const {
      return std::string_view(bytes).substr(eintraege[static_cast<std::size_t>(i)].schluessel,
                                            laenge);
    }
  };
  // One level of the path from the root: the page, the index of the item the
  // cursor stands on (top level) or whose left page it went into (levels
  // above), and the key bounds the page above sets.
  struct Stufe {
    Seite seite;
    int i = 0;
    std::string unten, oben;  // empty: no bound
  };

  void von_der_wurzel();  // the path holds the root only
  Seite lies_seite(std::uint32_t versatz, const std::string& unten, const std::string& oben) const;
  void betrete(std::uint32_t versatz, std::string unten, std::string oben, int i);
  void kind_betreten(int i);  // the left page of item i of the top page
  bool links_absteigen();     // down to the leftmost key below the top page's item i
  bool rechts_absteigen();    // down to the rightmost key below the top page's item i
  bool aufwaerts_vor();       // up until an item follows
  bool aufwaerts_zurueck();   // up until an item precedes

  std::string pfad_;
  int fd_ = -1;
  std::uint64_t groesse_ = 0;
  NtxKopf kopf_;
  std::size_t max_tiefe_ = 0;
  std::size_t blatt_tiefe_ = 0;  // depth of the leaves met in this walk (0: none yet)
  std::vector<Stufe> stufen_;
};

}  // namespace plat::tables
