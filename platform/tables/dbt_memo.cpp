#include "platform/tables/dbt_memo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/tables/datei_io.h"
#include "platform/tables/sperren.h"
#include "platform/tables/tabellen_fehler.h"

namespace plat::tables {
namespace {

std::uint32_t lies_u32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | u[1] << 8 | u[2] << 16 | static_cast<std::uint32_t>(u[3]) << 24;
}

std::string kopf(std::uint32_t naechster) {
  std::string b(DbtMemo::kBlock, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((naechster >> (8 * i)) & 0xFF);
  b[16] = 0x03;  // dBase III memo
  return b;
}

}  // namespace

DbtMemo::DbtMemo(std::string pfad, bool schreibbar) : pfad_(std::move(pfad)) {
  fd_ = io::oeffne(pfad_, schreibbar);
  if (fd_ < 0)
    throw TabellenFehler("Die Memodatei " + pfad_ +
                         " lässt sich nicht öffnen: " + std::strerror(errno));
  const std::uint64_t groesse = io::groesse(fd_, pfad_);
  if (groesse < 4) {
    ::close(fd_);
    fd_ = -1;
    throw TabellenFehler("Die Memodatei " + pfad_ + " ist beschädigt: sie ist zu kurz");
  }
}

DbtMemo::~DbtMemo() {
  if (fd_ >= 0) ::close(fd_);
}

void DbtMemo::erzeuge(const std::string& pfad) { io::schreibe_datei(pfad, kopf(1)); }

std::string DbtMemo::lese(std::uint32_t block) const {
  const std::uint64_t groesse = io::groesse(fd_, pfad_);
  const std::uint64_t start = static_cast<std::uint64_t>(block) * kBlock;
  if (block == 0 || start >= groesse)
    throw TabellenFehler("Die Memodatei " + pfad_ + " ist beschädigt: Block " +
                         std::to_string(block) + " liegt außerhalb der Datei");
  // Never more than the longest memo and its end mark.
  const std::uint64_t grenze = std::min<std::uint64_t>(groesse, start + kMaxText + 2);
  std::string text;
  std::uint64_t pos = start;
  char puffer[4 * kBlock];
  while (pos < grenze) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof puffer, grenze - pos));
    io::lies_genau(fd_, puffer, n, pos, pfad_);
    const std::size_t alt = text.size();
    text.append(puffer, n);
    // The end mark may straddle two reads: look one byte back.
    const std::size_t ab = alt > 0 ? alt - 1 : 0;
    const auto ende = text.find("\x1a\x1a", ab);
    if (ende != std::string::npos) {
      text.resize(ende);
      return text;
    }
    pos += n;
  }
  // No end mark: some writers end a memo with a single 0x1A; otherwise a memo
  // may run to the end of the file, but not beyond the longest memo.
  const auto ende = text.find('\x1a');
  if (ende != std::string::npos) {
    text.resize(ende);
    return text;
  }
  if (grenze < groesse || text.size() > kMaxText)
    throw TabellenFehler("Die Memodatei " + pfad_ + " ist beschädigt: der Memotext ab Block " +
                         std::to_string(block) + " hat im ersten MB keine Endemarke");
  return text;
}

void DbtMemo::pruefe_text(const std::string& text) const {
  if (text.find("\x1a\x1a") != std::string::npos)
    throw TabellenFehler("Ein Memotext für " + pfad_ +
                         " enthält die Endemarke (zweimal Zeichen 26)");
  if (text.size() > kMaxText)
    throw TabellenFehler("Ein Memotext für " + pfad_ + " ist mit " + std::to_string(text.size()) +
                         " Zeichen länger als 1 MB");
}

std::uint32_t DbtMemo::naechster_freier(std::uint64_t groesse) const {
  char k[4];
  io::lies_genau(fd_, k, 4, 0, pfad_);
  const std::uint32_t im_kopf = lies_u32(k);
  // Never place a memo over blocks that are in the file already, even when the
  // header's pointer lags behind; a pointer beyond the end of the file is
  // damage (it would put the memo far out, behind a hole).
  const std::uint64_t belegt = (groesse + kBlock - 1) / kBlock;
  if (im_kopf > belegt)
    throw TabellenFehler("Die Memodatei " + pfad_ + " ist beschädigt: der nächste freie Block " +
                         std::to_string(im_kopf) + " liegt hinter dem Dateiende (" +
                         std::to_string(belegt) + " Blöcke)");
  const std::uint64_t n = std::max<std::uint64_t>(belegt, 1);
  if (n >= 0xFFFFFFFFu) throw TabellenFehler("Die Memodatei " + pfad_ + " ist voll");
  return static_cast<std::uint32_t>(n);
}

void DbtMemo::flush() {
  if (::fdatasync(fd_) != 0 && errno != EINVAL)
    throw TabellenFehler("Die Memodatei " + pfad_ +
                         " lässt sich nicht auf die Platte schreiben: " + std::strerror(errno));
}

void DbtMemo::sync() {
  if (!ungesynct_) return;
  flush();
  ungesynct_ = false;
}

namespace {

// Holds the header lock of a memo file (block 0) while a memo is placed.
struct KopfSperre {
  explicit KopfSperre(int f) : fd(f) { sperren::warte(fd, 0, 1, true); }
  ~KopfSperre() { sperren::loese(fd, 0, 1); }
  KopfSperre(const KopfSperre&) = delete;
  KopfSperre& operator=(const KopfSperre&) = delete;
  int fd;
};

}  // namespace

std::uint32_t DbtMemo::schreibe(const std::string& text) {
  pruefe_text(text);
  const KopfSperre sperre(fd_);
  const std::uint32_t naechster = naechster_freier(io::groesse(fd_, pfad_));
  std::string daten = text + "\x1a\x1a";
  const std::size_t bloecke = (daten.size() + kBlock - 1) / kBlock;
  if (naechster + std::uint64_t{bloecke} > 0xFFFFFFFFu)
    throw TabellenFehler("Die Memodatei " + pfad_ + " ist voll");
  daten.resize(bloecke * kBlock, '\0');
  io::schreibe_genau(fd_, daten.data(), daten.size(), std::uint64_t{naechster} * kBlock, pfad_);
  flush();
  const std::string neu = kopf(static_cast<std::uint32_t>(naechster + bloecke));
  io::schreibe_genau(fd_, neu.data(), 4, 0, pfad_);
  ungesynct_ = true;
  return naechster;
}

bool DbtMemo::ergaenze(std::uint32_t block, const std::string& text) {
  pruefe_text(text);
  const KopfSperre sperre(fd_);
  const std::uint64_t groesse = io::groesse(fd_, pfad_);
  const std::uint64_t start = std::uint64_t{block} * kBlock;
  if (block == 0 || start >= groesse) return false;
  // The old text, as far as an extension to `text` can reach.
  std::string alt(
      static_cast<std::size_t>(std::min<std::uint64_t>(groesse - start, text.size() + 2)), '\0');
  io::lies_genau(fd_, alt.data(), alt.size(), start, pfad_);
  const std::size_t l = alt.find("\x1a\x1a");
  // Every reader must stop where this one does: no single end byte before.
  if (l == std::string::npos || alt.find('\x1a') != l) return false;
  if (l == text.size() && text.compare(0, l, alt, 0, l) == 0) return true;  // unchanged
  if (l > text.size() || text.compare(0, l, alt, 0, l) != 0) return false;
  // The two bytes of the old end mark are overwritten last, in one write that
  // must not straddle a sector.
  if (l % kBlock == kBlock - 1) return false;
  const std::uint64_t alte_bloecke = (l + 2 + kBlock - 1) / kBlock;
  const std::uint64_t neue_bloecke = (text.size() + 2 + kBlock - 1) / kBlock;
  const std::uint32_t naechster = naechster_freier(groesse);
  const bool am_ende = block + alte_bloecke >= naechster;
  if (neue_bloecke > alte_bloecke && !am_ende) return false;
  if (block + neue_bloecke > 0xFFFFFFFFu)
    throw TabellenFehler("Die Memodatei " + pfad_ + " ist voll");

  const std::string schwanz = text.substr(l) + "\x1a\x1a";
  std::string rest = schwanz.substr(2);
  if (neue_bloecke > alte_bloecke)
    rest.resize(static_cast<std::size_t>((block + neue_bloecke) * kBlock - (start + l + 2)), '\0');
  io::schreibe_genau(fd_, rest.data(), rest.size(), start + l + 2, pfad_);
  if (neue_bloecke > alte_bloecke) {
    flush();
    const std::string neu = kopf(static_cast<std::uint32_t>(block + neue_bloecke));
    io::schreibe_genau(fd_, neu.data(), 4, 0, pfad_);
  }
  flush();
  io::schreibe_genau(fd_, schwanz.data(), 2, start + l, pfad_);
  ungesynct_ = true;
  return true;
}

void DbtMemo::leere() {
  const std::string neu = kopf(1);
  io::schreibe_genau(fd_, neu.data(), neu.size(), 0, pfad_);
  if (::ftruncate(fd_, kBlock) != 0)
    throw TabellenFehler("Die Memodatei " + pfad_ +
                         " lässt sich nicht leeren: " + std::strerror(errno));
  ungesynct_ = true;
}

}  // namespace plat::tables
