/*
 * Reads a Clipper-style NTX B-tree index without writing to it, walking it with a cursor that is a
 * stack of levels from the root page down to the current page. lies_ntx_kopf checks the header
 * page, and the constructor opens the file, reads that header and derives a depth limit from the
 * file size. erster, letzter and suche_ab restart from the root through von_der_wurzel, which
 * rereads the size and header. Pages are entered through betrete, which reads each one with
 * lies_seite under the key bounds its parent sets and requires all leaves to lie at one depth.
 * naechster and vorheriger continue from the stack already built, and any inconsistency throws
 * through kaputt with the file's path.
 */
#include "platform/tables/ntx_datei.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/tables/datei_io.h"

namespace plat::tables {
namespace {

// No real index is deeper: even with the fewest keys a page may hold, 40
// levels take more records than a table can number.
constexpr std::size_t kHoechsteTiefe = 40;

// Little-endian: the byte at pos is the low half, so bytes 0x06 0x00 give 6; callers keep pos + 1
// inside b.
std::uint16_t u16(std::string_view b, std::size_t pos) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[pos]) |
                                    static_cast<unsigned char>(b[pos + 1]) << 8);
}

// The lower address holds the low 16 bits.
std::uint32_t u32(std::string_view b, std::size_t pos) {
  return static_cast<std::uint32_t>(u16(b, pos)) | static_cast<std::uint32_t>(u16(b, pos + 2))
                                                       << 16;
}

// Every damage report passes through here, so each message has the same form and names the file.
[[noreturn]] void kaputt(const std::string& pfad, const std::string& grund) {
  throw ntx_fehler("Der Index " + pfad + " ist beschädigt: " + grund);
}

}  // namespace

NtxKopf lies_ntx_kopf(std::string_view b, std::uint64_t groesse, const std::string& pfad) {
  // Both the buffer and the file must cover a whole page, because fields up to byte 278 are read
  // next.
  if (b.size() < kNtxSeite || groesse < kNtxSeite)
    kaputt(pfad, "die Datei ist kürzer als ihr Kopf (" + std::to_string(groesse) + " Bytes)");
  NtxKopf k;
  k.signatur = u16(b, 0);
  k.version = u16(b, 2);
  k.wurzel = u32(b, 4);
  k.frei = u32(b, 8);
  k.eintrag_groesse = u16(b, 12);
  k.schluessel_laenge = u16(b, 14);
  k.dezimalen = u16(b, 16);
  k.max_schluessel = u16(b, 18);
  k.halbe_seite = u16(b, 20);
  k.eindeutig = b[278] != 0;
  // Signatures 7 and 14 are recognised but refused with a plain TabellenFehler rather than
  // reported as damage.
  if (k.signatur == 7 || k.signatur == 14)
    throw TabellenFehler("Der Index " + pfad + " ist ein " +
                         (k.signatur == 7 ? "bedingter Index (FOR)" : "temporärer Index") +
                         " und wird nicht unterstützt");
  if (k.signatur != 6 && k.signatur != 3)
    kaputt(pfad, "unbekannte Kennung " + std::to_string(k.signatur) + " (keine NTX-Datei?)");
  if (k.schluessel_laenge < 1 || k.schluessel_laenge > 256)
    kaputt(pfad, "Schlüssellänge " + std::to_string(k.schluessel_laenge));
  // An item is a u32 page offset, a u32 record number and the key, so a 10-byte key needs 18-byte
  // items.
  if (k.eintrag_groesse != k.schluessel_laenge + 8)
    kaputt(pfad, "Eintragsgröße " + std::to_string(k.eintrag_groesse) + " bei Schlüssellänge " +
                     std::to_string(k.schluessel_laenge));
  // Count, max + 1 offsets and max + 1 items must fit one page: max 3 with 18-byte items needs 2 +
  // 4 * 20 = 82 bytes.
  const std::size_t platz = 2 + (static_cast<std::size_t>(k.max_schluessel) + 1) *
                                    (2 + static_cast<std::size_t>(k.eintrag_groesse));
  if (k.max_schluessel < 1 || platz > kNtxSeite || k.halbe_seite > k.max_schluessel)
    kaputt(pfad, std::to_string(k.max_schluessel) + " Schlüssel je Seite (halbe Seite " +
                     std::to_string(k.halbe_seite) + ") passen nicht auf eine Seite");
  if (k.dezimalen > k.schluessel_laenge) kaputt(pfad, "mehr Dezimalen als Schlüssellänge");
  // groesse is at least one page here, so the subtraction cannot wrap; the root must be a whole
  // page after the header.
  if (k.wurzel < kNtxSeite || k.wurzel % kNtxSeite != 0 || k.wurzel > groesse - kNtxSeite)
    kaputt(pfad, "die Wurzelseite " + std::to_string(k.wurzel) + " liegt nicht in der Datei");
  // The expression occupies bytes 22 to 277 and must end in a NUL inside that field.
  const std::string_view feld = b.substr(22, 256);
  const auto ende = feld.find('\0');
  if (ende == std::string_view::npos) kaputt(pfad, "der Schlüsselausdruck endet nicht");
  k.ausdruck.assign(feld.substr(0, ende));
  // Blanks are trimmed on both sides, and an expression made only of blanks is refused.
  const auto a = k.ausdruck.find_first_not_of(' ');
  if (a == std::string::npos) kaputt(pfad, "der Schlüsselausdruck ist leer");
  k.ausdruck = k.ausdruck.substr(a, k.ausdruck.find_last_not_of(' ') - a + 1);
  return k;
}

NtxDatei::NtxDatei(std::string pfad) : pfad_(std::move(pfad)) {
  fd_ = ::open(pfad_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    if (errno == ENOENT) throw TabellenFehler("Den Index " + pfad_ + " gibt es nicht");
    throw TabellenFehler("Der Index " + pfad_ +
                         " lässt sich nicht öffnen: " + std::strerror(errno));
  }
  // The destructor does not run when the constructor throws, so the descriptor is closed here
  // before rethrowing.
  try {
    groesse_ = io::groesse(fd_, pfad_);
    std::string kopf(kNtxSeite, '\0');
    // A file shorter than a page leaves the buffer zeroed, and lies_ntx_kopf then refuses it by
    // its size.
    if (groesse_ >= kNtxSeite) io::lies_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
    kopf_ = lies_ntx_kopf(kopf, groesse_, pfad_);
    // One level per page at most, with the header not counted and a cap of 40: a 5120-byte file
    // allows 4 levels.
    max_tiefe_ = std::min<std::size_t>(kHoechsteTiefe, groesse_ / kNtxSeite - 1);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

NtxDatei::~NtxDatei() { ::close(fd_); }

void NtxDatei::beschaedigt(const std::string& grund) const { kaputt(pfad_, grund); }

NtxDatei::Seite NtxDatei::lies_seite(std::uint32_t versatz, const std::string& unten,
                                     const std::string& oben) const {
  const std::string wo = "Seite " + std::to_string(versatz);
  // The header check guarantees groesse_ covers at least two pages, so this subtraction does not
  // wrap.
  if (versatz < kNtxSeite || versatz % kNtxSeite != 0 || versatz > groesse_ - kNtxSeite)
    beschaedigt(wo + " liegt nicht in der Datei");
  Seite s;
  s.versatz = versatz;
  s.bytes.assign(kNtxSeite, '\0');
  io::lies_genau(fd_, s.bytes.data(), kNtxSeite, versatz, pfad_);
  const std::string_view b = s.bytes;
  const int n = u16(b, 0);
  if (n > kopf_.max_schluessel)
    beschaedigt(wo + " zählt " + std::to_string(n) + " Schlüssel, höchstens " +
                std::to_string(kopf_.max_schluessel) + " passen");
  // Items may start only after the count and the max + 1 offsets: with max 3, at byte 10.
  const std::size_t erster_platz = 2 + 2 * (static_cast<std::size_t>(kopf_.max_schluessel) + 1);
  s.eintraege.resize(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    // In a leaf the slot after the last key is unused and may hold anything.
    if (i == n && i > 0 && s.blatt) break;
    const std::size_t off = u16(b, 2 + 2 * static_cast<std::size_t>(i));
    if (off < erster_platz || off + kopf_.eintrag_groesse > kNtxSeite)
      beschaedigt(wo + ": Eintrag " + std::to_string(i) + " liegt außerhalb der Seite");
    Eintrag& e = s.eintraege[static_cast<std::size_t>(i)];
    e.links = u32(b, off);
    e.satz = u32(b, off + 4);
    e.schluessel = static_cast<std::uint32_t>(off + 8);
    if (i == 0) s.blatt = e.links == 0;
    if ((e.links == 0) != s.blatt) beschaedigt(wo + " mischt Blatt- und Verweiseinträge");
    // Inner pointers must be page-aligned, inside the file and not the page itself; longer cycles
    // are caught by max_tiefe_.
    if (!s.blatt && (e.links < kNtxSeite || e.links % kNtxSeite != 0 ||
                     e.links > groesse_ - kNtxSeite || e.links == versatz))
      beschaedigt(wo + ": Eintrag " + std::to_string(i) + " verweist auf Seite " +
                  std::to_string(e.links) + ", die es nicht gibt");
    // Only key items need a record; slot n carries just the rightmost page.
    if (i < n && e.satz == 0) beschaedigt(wo + ": Eintrag " + std::to_string(i) + " nennt Satz 0");
  }
  const std::size_t l = kopf_.schluessel_laenge;
  // Keys may repeat but must not fall, and they must lie inside the parent's inclusive bounds;
  // string_view compares them as unsigned bytes.
  for (int i = 0; i < n; ++i) {
    const std::string_view k = s.key(i, l);
    if ((i > 0 && k < s.key(i - 1, l)) || (!unten.empty() && k < unten) ||
        (!oben.empty() && k > oben))
      beschaedigt(wo + ": die Schlüssel stehen nicht in Reihenfolge");
  }
  return s;
}

void NtxDatei::betrete(std::uint32_t versatz, std::string unten, std::string oben, int i) {
  if (stufen_.size() >= max_tiefe_)
    beschaedigt("der Baum ist tiefer als " + std::to_string(max_tiefe_) + " Stufen");
  Stufe st;
  st.seite = lies_seite(versatz, unten, oben);
  st.i = i;
  st.unten = std::move(unten);
  st.oben = std::move(oben);
  stufen_.push_back(std::move(st));
  if (stufen_.back().seite.blatt) {
    // blatt_tiefe_ is reset only in von_der_wurzel, so leaves reached by later moves are measured
    // against the first leaf of the walk.
    if (blatt_tiefe_ == 0) blatt_tiefe_ = stufen_.size();
    if (blatt_tiefe_ != stufen_.size()) beschaedigt("seine Blätter stehen in verschiedener Tiefe");
  }
}

void NtxDatei::kind_betreten(int i) {
  Stufe& oben_st = stufen_.back();
  oben_st.i = i;
  const Seite& s = oben_st.seite;
  const std::size_t l = kopf_.schluessel_laenge;
  // For child i the bounds are key i-1 and key i, falling back to the parent's own bounds at
  // either end. With keys "B" and "D", child 1 lies between B and D, and child 2 lies between D
  // and the parent's upper bound.
  std::string unten = i > 0 ? std::string(s.key(i - 1, l)) : oben_st.unten;
  std::string oben = i < s.anzahl() ? std::string(s.key(i, l)) : oben_st.oben;
  betrete(s.eintraege[static_cast<std::size_t>(i)].links, std::move(unten), std::move(oben), 0);
}

// Children are entered with i = 0, so after the first step the descent follows each page's
// leftmost pointer; an empty leaf sends the cursor up to the next key.
bool NtxDatei::links_absteigen() {
  while (!stufen_.back().seite.blatt) kind_betreten(stufen_.back().i);
  stufen_.back().i = 0;
  if (stufen_.back().seite.anzahl() > 0) return true;
  return aufwaerts_vor();
}

bool NtxDatei::rechts_absteigen() {
  while (!stufen_.back().seite.blatt) {
    kind_betreten(stufen_.back().i);
    // Standing on item n follows the rightmost pointer of each page.
    stufen_.back().i = stufen_.back().seite.anzahl();
  }
  // An empty leaf gives -1 here and sends the cursor up to the preceding key.
  stufen_.back().i = stufen_.back().seite.anzahl() - 1;
  if (stufen_.back().i >= 0) return true;
  return aufwaerts_zurueck();
}

// The leaf is dropped; an ancestor with i < n stands on its key i, which follows everything in
// child i. With no such ancestor the stack empties and steht() turns false.
bool NtxDatei::aufwaerts_vor() {
  stufen_.pop_back();
  while (!stufen_.empty()) {
    if (stufen_.back().i < stufen_.back().seite.anzahl()) return true;
    stufen_.pop_back();
  }
  return false;
}

bool NtxDatei::aufwaerts_zurueck() {
  stufen_.pop_back();
  while (!stufen_.empty()) {
    // Key i-1 precedes child i, so the cursor stands on it once i is lowered.
    if (stufen_.back().i > 0) {
      --stufen_.back().i;
      return true;
    }
    stufen_.pop_back();
  }
  return false;
}

void NtxDatei::von_der_wurzel() {
  stufen_.clear();
  blatt_tiefe_ = 0;
  // The host may have grown the file since it was opened.
  groesse_ = io::groesse(fd_, pfad_);
  max_tiefe_ = std::min<std::size_t>(kHoechsteTiefe, groesse_ / kNtxSeite - 1);
  std::string kopf(kNtxSeite, '\0');
  io::lies_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
  const NtxKopf neu = lies_ntx_kopf(kopf, groesse_, pfad_);
  // The root and version may change as the host writes; a different key layout or expression
  // counts as damage.
  if (neu.schluessel_laenge != kopf_.schluessel_laenge ||
      neu.max_schluessel != kopf_.max_schluessel || neu.ausdruck != kopf_.ausdruck)
    beschaedigt("sein Kopf hat sich geändert, seit er geöffnet wurde");
  kopf_ = neu;
  betrete(kopf_.wurzel, "", "", 0);
}

bool NtxDatei::erster() {
  von_der_wurzel();
  return links_absteigen();
}

bool NtxDatei::letzter() {
  von_der_wurzel();
  // The descent starts down the root's rightmost pointer.
  stufen_.back().i = stufen_.back().seite.anzahl();
  return rechts_absteigen();
}

bool NtxDatei::naechster() {
  if (stufen_.empty()) return false;
  Stufe& st = stufen_.back();
  if (st.seite.blatt) {
    if (++st.i < st.seite.anzahl()) return true;
    return aufwaerts_vor();
  }
  ++st.i;  // the leftmost key of the page right of the current item
  return links_absteigen();
}

// At an inner level the cursor stands on key i, and the rightmost key of child i precedes it.
bool NtxDatei::vorheriger() {
  if (stufen_.empty()) return false;
  Stufe& st = stufen_.back();
  if (st.seite.blatt) {
    if (--st.i >= 0) return true;
    return aufwaerts_zurueck();
  }
  return rechts_absteigen();  // the rightmost key of the page left of the current item
}

bool NtxDatei::suche_ab(std::string_view schluessel) {
  von_der_wurzel();
  const std::size_t l = kopf_.schluessel_laenge;
  for (;;) {
    Stufe& st = stufen_.back();
    const int n = st.seite.anzahl();
    int i = 0;
    while (i < n && st.seite.key(i, l) < schluessel) ++i;
    st.i = i;
    if (st.seite.blatt) return i < n || aufwaerts_vor();
    kind_betreten(i);
  }
}

// Requires steht(): the record of the top level's item i.
long NtxDatei::satz() const {
  const Stufe& st = stufen_.back();
  return static_cast<long>(st.seite.eintraege[static_cast<std::size_t>(st.i)].satz);
}

// The view points into the page bytes on the stack, so it is only valid until the next move.
std::string_view NtxDatei::schluessel() const {
  const Stufe& st = stufen_.back();
  return st.seite.key(st.i, kopf_.schluessel_laenge);
}

}  // namespace plat::tables
