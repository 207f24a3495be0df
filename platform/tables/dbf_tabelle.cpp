/*
 * Opens a dBase table, holds one record at a time in a buffer, and moves over the records either
 * in file order or through an in-memory index kept sorted by key, handing over to the ntx_
 * routines when one of those is active. The constructor takes the usage locks, parses the header,
 * picks the code page, opens the memo file and stands on the first visible record. Every move
 * first calls sichere, so a changed buffer reaches the file before it is overwritten. Field writes
 * only change the buffer and set geaendert_. Record numbers are 1-based; key_von_ keeps slot 0
 * unused so it can be indexed by record number.
 */
#include "platform/tables/dbf_tabelle.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/process/uhr.h"
#include "platform/tables/datei_io.h"
#include "platform/tables/sperren.h"
#include "platform/text/codepage.h"

namespace plat::tables {
namespace {

// Only trailing blanks go; an all-blank string becomes empty, e.g. "AB  " gives "AB" and "   "
// gives "".
std::string rtrim(std::string s) {
  const auto e = s.find_last_not_of(' ');
  s.resize(e == std::string::npos ? 0 : e + 1);
  return s;
}

// The size check is needed because strncasecmp compares only a.size() bytes and would otherwise
// accept a longer b that starts with a.
bool gleich_ohne_fall(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The memo file beside a table: same name with ".dbt", in any case of letters.
std::string memo_pfad(const std::string& dbf) {
  // The extension's case follows the first letter of the table's extension, so "data/KUNDE.DBF"
  // looks for "data/KUNDE.DBT". If that exact name is missing, the directory is scanned for a
  // case-insensitive match. When nothing is found the expected name is still returned, and the
  // caller checks whether it exists.
  const auto schraeg = dbf.find_last_of('/');
  const std::string ordner = schraeg == std::string::npos ? "." : dbf.substr(0, schraeg);
  const std::string name = schraeg == std::string::npos ? dbf : dbf.substr(schraeg + 1);
  const auto punkt = name.find_last_of('.');
  const std::string stamm = punkt == std::string::npos ? name : name.substr(0, punkt);
  const bool gross = punkt != std::string::npos && name.size() > punkt + 1 &&
                     std::isupper(static_cast<unsigned char>(name[punkt + 1]));
  const std::string gesucht = stamm + (gross ? ".DBT" : ".dbt");
  const std::string vorne = schraeg == std::string::npos ? "" : ordner + "/";
  if (::access((vorne + gesucht).c_str(), F_OK) == 0) return vorne + gesucht;
  if (DIR* d = ::opendir(ordner.c_str())) {
    std::string gefunden;
    while (dirent* e = ::readdir(d)) {
      if (gleich_ohne_fall(e->d_name, gesucht)) {
        gefunden = vorne + e->d_name;
        break;
      }
    }
    ::closedir(d);
    if (!gefunden.empty()) return gefunden;
  }
  return vorne + gesucht;
}

// Right-aligns the number in the 10 bytes of a memo field, e.g. block 42 gives eight blanks then
// "42". A uint32 has at most 10 digits, so the width never goes negative.
std::string blockzahl(std::uint32_t block) {
  std::string s = std::to_string(block);
  return std::string(10 - s.size(), ' ') + s;
}

}  // namespace

// A throwing constructor runs no destructor, so the try block closes the descriptor itself on any
// failure after opening. ENOENT is reported separately as a missing table.
DbfTabelle::DbfTabelle(std::string pfad, std::string alias, bool exklusiv)
    : pfad_(std::move(pfad)), alias_(std::move(alias)), exklusiv_(exklusiv) {
  fd_ = io::oeffne(pfad_, schreibbar_);
  if (fd_ < 0) {
    if (errno == ENOENT) throw TabellenFehler("Die Tabelle " + pfad_ + " gibt es nicht");
    throw TabellenFehler("Die Tabelle " + pfad_ +
                         " lässt sich nicht öffnen: " + std::strerror(errno));
  }
  try {
    sperre_nutzung();
    const std::uint64_t groesse = io::groesse(fd_, pfad_);
    // The header length is a 16-bit value in this format, so the first 64 KiB always cover it.
    // Shorter files are read whole, and lies_kopf judges whether that is enough.
    std::string kopf(static_cast<std::size_t>(std::min<std::uint64_t>(groesse, 65536)), '\0');
    io::lies_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
    kopf_ = lies_kopf(kopf, groesse, pfad_);
    zs_ = Zeichensatz::aus_sprachbyte(kopf_.sprache, pfad_);
    anzahl_ = kopf_.anzahl;
    if (kopf_.hat_memo()) {
      const std::string mp = memo_pfad(pfad_);
      if (::access(mp.c_str(), F_OK) != 0)
        throw TabellenFehler("Zur Tabelle " + pfad_ + " fehlt die Memodatei " + mp);
      memo_ = std::make_unique<DbtMemo>(mp, schreibbar_);
    }
    // A blank buffer gives blank field values until a record is loaded.
    puffer_.assign(static_cast<std::size_t>(kopf_.satz_laenge), ' ');
    key_von_.resize(1);
    gehe_oben();
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

// Both locks are tried without waiting, and either refusal throws with a message that depends on
// which side asked for exclusive use.
void DbfTabelle::sperre_nutzung() {
  const auto besetzt = [this] {
    throw TabellenFehler(
        exklusiv_ ? "Die Tabelle " + pfad_ + " ist in Gebrauch und lässt sich nicht exklusiv öffnen"
                  : "Die Tabelle " + pfad_ + " ist von einem anderen Programm exklusiv geöffnet");
  };
  // The whole file's use, as hosts on Linux mark it: shared for a normal
  // open, exclusive for an exclusive one, never waiting.
  if (!sperren::nutzung(fd_, exklusiv_)) besetzt();
  // The same as a byte lock, which programs that lock bytes only see.
  if (!sperren::versuche(fd_, sperren::kNutzung, 1, exklusiv_ && schreibbar_)) besetzt();
}

// Writes a pending record change; errors are swallowed here, so callers who need them must call
// commit first.
DbfTabelle::~DbfTabelle() {
  try {
    sichere();
  } catch (...) {  // NOLINT(bugprone-empty-catch): closing must not throw; commit reports errors
  }
  ::close(fd_);  // releases every lock of this open file
}

// Field positions are 1-based, from 1 to feld_anzahl().
const FeldDef& DbfTabelle::feld(int pos) const {
  if (pos < 1 || pos > feld_anzahl())
    throw TabellenFehler("Die Tabelle " + pfad_ + " hat kein Feld Nummer " + std::to_string(pos));
  return kopf_.felder[static_cast<std::size_t>(pos - 1)];
}

// Returns 0 when no field matches; with duplicate names, the first one wins.
int DbfTabelle::feld_pos(std::string_view name) const {
  for (std::size_t i = 0; i < kopf_.felder.size(); ++i)
    if (gleich_ohne_fall(kopf_.felder[i].name, name)) return static_cast<int>(i + 1);
  return 0;
}

int DbfTabelle::feld_pos_oder_fehler(std::string_view name) const {
  const int p = feld_pos(name);
  if (p == 0) throw TabellenFehler("Die Tabelle " + pfad_ + " hat kein Feld " + std::string(name));
  return p;
}

// Record r begins after the header and r-1 whole records, e.g. header 97 and record length 20 put
// record 3 at 97 + 2*20 = 137.
std::uint64_t DbfTabelle::versatz(long r) const {
  return static_cast<std::uint64_t>(kopf_.kopf_laenge) +
         static_cast<std::uint64_t>(r - 1) * static_cast<std::uint64_t>(kopf_.satz_laenge);
}

// Loads the record whatever its deleted flag or the filter says; callers check sichtbar
// themselves.
void DbfTabelle::lade(long r) {
  io::lies_genau(fd_, puffer_.data(), puffer_.size(), versatz(r), pfad_);
  recno_ = r;
  eof_ = false;
}

// The position one past the last record, with a blank buffer so that fields read as blank.
void DbfTabelle::setze_eof() {
  recno_ = anzahl_ + 1;
  eof_ = true;
  puffer_.assign(puffer_.size(), ' ');
}

// A record is hidden when it is flagged deleted with '*' or when a set filter rejects it.
bool DbfTabelle::sichtbar() const { return puffer_[0] != '*' && (!filter_ || filter_(*this)); }

std::string DbfTabelle::schluessel_jetzt() const { return rtrim(key_(*this)); }

// Positions run from 0 to stellen()-1: index entries when a key is set, otherwise records in file
// order.
long DbfTabelle::stellen() const { return key_ ? static_cast<long>(idx_.size()) : anzahl_; }

long DbfTabelle::satz_an(long p) const { return key_ ? idx_[static_cast<std::size_t>(p)] : p + 1; }

// Orders by stored key, then by record number, so equal keys keep file order and no two records
// compare equal. It uses key_von_, not the buffer, so an unsaved change does not move a record.
bool DbfTabelle::vor(long a, long b) const {
  const int c =
      key_von_[static_cast<std::size_t>(a)].compare(key_von_[static_cast<std::size_t>(b)]);
  return c < 0 || (c == 0 && a < b);
}

// At eof the result is stellen(), so a forward skip finds nothing and a backward skip starts at
// the last position. With a key, the lower bound finds the record's own entry because key plus
// number is unique.
long DbfTabelle::position_jetzt() const {
  if (eof_) return stellen();
  if (!key_) return recno_ - 1;
  const auto it = std::lower_bound(idx_.begin(), idx_.end(), recno_,
                                   [this](long a, long b) { return vor(a, b); });
  return it - idx_.begin();
}

// Raises the known count and, with a key, loads each new record to compute its key and insert it
// in order. This leaves the buffer on the last new record, so callers load or reposition
// afterwards.
void DbfTabelle::nimm_neue_saetze(long bis) {
  const long vorher = anzahl_;
  if (bis <= vorher) return;
  anzahl_ = bis;
  if (!key_) return;
  key_von_.resize(static_cast<std::size_t>(anzahl_) + 1);
  for (long r = vorher + 1; r <= bis; ++r) {
    lade(r);
    key_von_[static_cast<std::size_t>(r)] = schluessel_jetzt();
    idx_.insert(
        std::upper_bound(idx_.begin(), idx_.end(), r, [this](long a, long b) { return vor(a, b); }),
        r);
  }
}

// Reads the header's little-endian record count from bytes 4 to 7.
void DbfTabelle::pruefe_anzahl() {
  // Another process may have appended records since: take them in when the
  // file holds them completely.
  std::string kopf(8, '\0');
  io::lies_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
  const auto im_kopf = static_cast<long>(
      static_cast<unsigned char>(kopf[4]) | static_cast<unsigned char>(kopf[5]) << 8 |
      static_cast<unsigned char>(kopf[6]) << 16 |
      static_cast<std::uint32_t>(static_cast<unsigned char>(kopf[7])) << 24);
  if (im_kopf <= anzahl_) return;
  // Records are taken in only when the file reaches the end of the last counted one, e.g. header
  // 97, length 20, count 5 needs 97 + 5*20 = 197 bytes.
  if (io::groesse(fd_, pfad_) < versatz(im_kopf + 1)) return;
  nimm_neue_saetze(im_kopf);
}

// Scans positions from the front and stops at the first visible record; if none is visible, it
// goes to eof.
void DbfTabelle::gehe_oben() {
  sichere();
  pruefe_anzahl();
  bof_ = false;
  if (ntx_) return ntx_gehe_oben();
  const long n = stellen();
  for (long p = 0; p < n; ++p) {
    lade(satz_an(p));
    if (sichtbar()) return;
  }
  setze_eof();
}

// Stands on record r even if it is deleted or filtered out; r below 1 or beyond the count gives
// eof. The header is re-read only when r lies past the known count.
void DbfTabelle::gehe_zu(long r) {
  sichere();
  if (r > anzahl_) pruefe_anzahl();
  bof_ = false;
  if (r >= 1 && r <= anzahl_)
    lade(r);
  else
    setze_eof();
}

// n == 0 reloads the current record from the file, after sichere has written any change, so
// changes by other processes show.
void DbfTabelle::skip(long n) {
  sichere();
  if (n == 0) {
    if (!eof_) lade(recno_);
    return;
  }
  if (ntx_) return ntx_skip(n);
  const long ende = stellen();
  long p = position_jetzt();
  bof_ = false;
  // Each of the n steps must reach a new visible record; running off the end gives eof.
  if (n > 0) {
    for (long k = 0; k < n; ++k) {
      bool gefunden = false;
      while (++p < ende) {
        lade(satz_an(p));
        if (sichtbar()) {
          gefunden = true;
          break;
        }
      }
      if (!gefunden) {
        setze_eof();
        return;
      }
    }
    return;
  }
  // Running off the front goes to the first visible record and reports bof; bof_ is set after
  // gehe_oben, which clears it.
  for (long k = 0; k < -n; ++k) {
    bool gefunden = false;
    while (--p >= 0) {
      lade(satz_an(p));
      if (sichtbar()) {
        gefunden = true;
        break;
      }
    }
    if (!gefunden) {
      gehe_oben();  // before the first record: stay on it and report bof
      bof_ = true;
      return;
    }
  }
}

// The key is trimmed like the stored keys and must match exactly. Among equal keys the scan
// follows record order, so the lowest-numbered visible record wins; a miss leaves the table at
// eof.
bool DbfTabelle::suche(std::string_view schluessel) {
  if (!hat_index())
    throw TabellenFehler("Die Tabelle " + pfad_ + " hat keinen aktiven Index zum Suchen");
  sichere();
  bof_ = false;
  if (ntx_) return ntx_suche(schluessel);
  const std::string k = rtrim(std::string(schluessel));
  auto it = std::lower_bound(idx_.begin(), idx_.end(), k, [this](long r, const std::string& key) {
    return key_von_[static_cast<std::size_t>(r)] < key;
  });
  for (; it != idx_.end() && key_von_[static_cast<std::size_t>(*it)] == k; ++it) {
    lade(*it);
    if (sichtbar()) return true;
  }
  setze_eof();
  return false;
}

// With a 100-byte record, a piece holds 1048576/100 = 10485 records; max(1, …) covers records
// larger than 1 MiB. Entries are appended unsorted, and the caller sorts them.
void DbfTabelle::indexiere(long von, long bis) {
  // Reads the records in large pieces and computes each key with the record
  // as the current one, so that the key function reads it like any other.
  const long satz = kopf_.satz_laenge;
  const long je_stueck = std::max(1L, (1L << 20) / satz);
  std::string stueck;
  for (long r = von; r <= bis; r += je_stueck) {
    const long n = std::min(je_stueck, bis - r + 1);
    stueck.resize(static_cast<std::size_t>(n * satz));
    io::lies_genau(fd_, stueck.data(), stueck.size(), versatz(r), pfad_);
    for (long i = 0; i < n; ++i) {
      puffer_.assign(stueck, static_cast<std::size_t>(i * satz), static_cast<std::size_t>(satz));
      recno_ = r + i;
      eof_ = false;
      key_von_[static_cast<std::size_t>(recno_)] = schluessel_jetzt();
      idx_.push_back(recno_);
    }
  }
}

// Rebuilds the index for the new key, or clears it when key is empty, which gives file order.
// Afterwards the same record, or eof, is current again.
void DbfTabelle::setze_index(Schluessel key) {
  sichere();
  const long r = recno_;
  const bool war_eof = eof_;
  ntx_.reset();  // the guard against stale writes stays
  ntx_key_ = nullptr;
  ntx_fehler_.clear();
  key_ = std::move(key);
  idx_.clear();
  key_von_.assign(1, std::string());
  if (key_) {
    try {
      key_von_.resize(static_cast<std::size_t>(anzahl_) + 1);
      idx_.reserve(static_cast<std::size_t>(anzahl_));
      indexiere(1, anzahl_);
      std::sort(idx_.begin(), idx_.end(), [this](long a, long b) { return vor(a, b); });
    } catch (...) {
      key_ = nullptr;
      idx_.clear();
      key_von_.assign(1, std::string());
      gehe_zu(war_eof ? 0 : r);
      throw;
    }
  }
  if (war_eof)
    setze_eof();
  else
    lade(r);
}

// The old entry is found with the still-stored old key, so it must be erased before key_von_ is
// overwritten; the record is then inserted after any equal keys with lower numbers.
void DbfTabelle::index_setzen(long r, const std::string& key) {
  auto vorher = [this](long a, long b) { return vor(a, b); };
  auto it = std::lower_bound(idx_.begin(), idx_.end(), r, vorher);
  if (it != idx_.end() && *it == r) idx_.erase(it);
  key_von_[static_cast<std::size_t>(r)] = key;
  idx_.insert(std::upper_bound(idx_.begin(), idx_.end(), r, vorher), r);
}

// The view points into puffer_ and changes when the buffer is loaded or written.
std::string_view DbfTabelle::roh_feld(int pos) const {
  const FeldDef& f = feld(pos);
  return {puffer_.data() + kopf_.versatz[static_cast<std::size_t>(pos - 1)],
          static_cast<std::size_t>(f.laenge)};
}

std::string DbfTabelle::roh(int pos) const { return std::string(roh_feld(pos)); }

// Blank means no memo and gives 0. Digits after leading blanks are read up to the next blank, e.g.
// "        12" gives 12. Without streng, a non-digit or a value above 32 bits also gives 0; with
// it, the table is reported damaged.
std::uint32_t DbfTabelle::memo_block(int pos, bool streng) const {
  const std::string_view roh = roh_feld(pos);
  const auto a = roh.find_first_not_of(' ');
  if (a == std::string_view::npos) return 0;
  std::uint64_t block = 0;
  for (std::size_t i = a; i < roh.size() && roh[i] != ' '; ++i) {
    if (roh[i] < '0' || roh[i] > '9') {
      if (!streng) return 0;
      beschaedigt(pfad_, "ungültiger Memoverweis \"" + std::string(roh) + "\" in Satz " +
                             std::to_string(recno_));
    }
    block = block * 10 + static_cast<std::uint64_t>(roh[i] - '0');
  }
  if (block > 0xFFFFFFFFu) {
    if (!streng) return 0;
    beschaedigt(pfad_, "Memoverweis " + std::to_string(block) + " ist zu groß");
  }
  return static_cast<std::uint32_t>(block);
}

// The converter returns npos on success, otherwise the position of the byte that has no CP850
// form. The message shows it as two hex digits, e.g. byte 0xE4 gives "E4".
std::string DbfTabelle::nach_850(std::string s, const FeldDef& f) const {
  const std::size_t p = zs_.nach_850(s);
  if (p == std::string::npos) return s;
  static const char* z = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(s[p]);
  throw TabellenFehler("Die Tabelle " + pfad_ + " enthält in Feld " + f.name + " von Satz " +
                       std::to_string(recno_) +
                       " ein Zeichen, das es in Codepage 850 nicht gibt (Byte 0x" + z[b >> 4] +
                       z[b & 15] + " an Stelle " + std::to_string(p + 1) + ", Codepage " +
                       std::to_string(zs_.codepage()) + ")");
}

// Throws before anything reaches the buffer, showing the offending character as UTF-8 and its
// 1-based position.
std::string DbfTabelle::aus_850(std::string s, const FeldDef& f) const {
  const std::size_t p = zs_.aus_850(s);
  if (p == std::string::npos) return s;
  throw TabellenFehler(
      "Feld " + f.name + " der Tabelle " + pfad_ + ": das Zeichen \"" +
      text::convert_lossy(s.substr(p, 1), text::CodePage::Cp850, text::CodePage::Utf8) +
      "\" gibt es in der Codepage " + std::to_string(zs_.codepage()) +
      " der Tabelle nicht (Stelle " + std::to_string(p + 1) + "); nichts wurde geschrieben");
}

// C and memo text are converted to CP850, and other types are decoded by feld_wert. A memo preview
// set for this field is returned before the file is read, and a memo reference of 0 reads as empty
// text.
rt::Value DbfTabelle::lese(int pos) const {
  const FeldDef& f = feld(pos);
  switch (f.typ) {
    case 'C':
      return rt::Value(nach_850(std::string(roh_feld(pos)), f));
    case 'M': {
      if (memo_vorschau_ && memo_vorschau_pos_ == pos) return rt::Value(*memo_vorschau_);
      const std::uint32_t block = memo_block(pos, true);
      if (block == 0) return rt::Value(std::string());
      return rt::Value(nach_850(memo_->lese(block), f));
    }
    default:
      return feld_wert(f, roh_feld(pos), pfad_, recno_);
  }
}

rt::Value DbfTabelle::lese(std::string_view name) const { return lese(feld_pos_oder_fehler(name)); }

void DbfTabelle::pruefe_schreibbar() const {
  if (!schreibbar_) throw TabellenFehler("Die Tabelle " + pfad_ + " ist schreibgeschützt");
}

// Checks come first: field, write access, a current record and, for memo fields, the value type.
// Memo text goes to the memo file at once, but the record itself reaches the file only in sichere.
void DbfTabelle::schreibe(int pos, const rt::Value& wert) {
  const FeldDef& f = feld(pos);
  pruefe_schreibbar();
  if (eof_)
    throw TabellenFehler("Die Tabelle " + pfad_ + " steht auf keinem Satz (Feld " + f.name + ")");
  std::string roh;
  if (f.typ == 'M') {
    if (!wert.ist_nil() && !wert.ist_text())
      throw TabellenFehler("Feld " + f.name + " der Tabelle " + pfad_ + " erwartet einen Text");
    if (ntx_waechter_) ntx_pruefe_memo(pos, wert.ist_nil() ? std::string() : wert.text());
    // Nil or empty text blanks the reference to 10 spaces.
    if (wert.ist_nil() || wert.text().empty()) {
      roh.assign(10, ' ');
    } else {
      const std::string text = aus_850(wert.text(), f);
      // A text that extends the memo (a note appended) is written in place when
      // it can be; anything else gets new blocks (see dbt_memo.h).
      const std::uint32_t alt = memo_block(pos, false);
      roh = blockzahl(alt != 0 && memo_->ergaenze(alt, text) ? alt : memo_->schreibe(text));
    }
  } else {
    roh = feld_roh(f, wert, pfad_);
    if (f.typ == 'C') roh = aus_850(std::move(roh), f);
    // The guard sees the converted bytes before the buffer changes, so a refused write leaves the
    // record as it was.
    if (ntx_waechter_)
      ntx_pruefe_aenderung(
          static_cast<std::size_t>(kopf_.versatz[static_cast<std::size_t>(pos - 1)]), roh,
          "Das Feld " + f.name + " der Tabelle " + pfad_ + " wird nicht geändert");
  }
  std::copy(roh.begin(), roh.end(),
            puffer_.begin() + kopf_.versatz[static_cast<std::size_t>(pos - 1)]);
  geaendert_ = true;
}

void DbfTabelle::schreibe(std::string_view name, const rt::Value& wert) {
  schreibe(feld_pos_oder_fehler(name), wert);
}

// Sets or clears the deleted flag in byte 0 of the buffer only.
void DbfTabelle::loesche(bool geloescht) {
  pruefe_schreibbar();
  if (eof_) throw TabellenFehler("Die Tabelle " + pfad_ + " steht auf keinem Satz");
  if (ntx_waechter_)
    ntx_pruefe_aenderung(0, geloescht ? "*" : " ",
                         "Satz " + std::to_string(recno_) + " der Tabelle " + pfad_ +
                             " wird nicht " + (geloescht ? "gelöscht" : "zurückgeholt"));
  puffer_[0] = geloescht ? '*' : ' ';
  geaendert_ = true;
}

// Does nothing without a change or at eof. The header is re-read so that a count raised by another
// process is kept; since the count is written back unchanged, only the first 4 bytes (version and
// date) can differ, and they are written only when they do. With a key, the index entry moves only
// if the key changed.
void DbfTabelle::sichere() {
  if (!geaendert_ || eof_) return;
  // The memo blocks a record points to reach the disk before the record.
  if (memo_) memo_->sync();
  io::schreibe_genau(fd_, puffer_.data(), puffer_.size(), versatz(recno_), pfad_);
  geaendert_ = false;
  ungesynct_ = true;
  std::string kopf(8, '\0');
  io::lies_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
  const auto alt = kopf;
  const auto anzahl = static_cast<std::uint32_t>(
      static_cast<unsigned char>(kopf[4]) | static_cast<unsigned char>(kopf[5]) << 8 |
      static_cast<unsigned char>(kopf[6]) << 16 |
      static_cast<std::uint32_t>(static_cast<unsigned char>(kopf[7])) << 24);
  setze_anzahl_datum(kopf, anzahl, process::heute());
  if (kopf != alt) io::schreibe_genau(fd_, kopf.data(), 4, 0, pfad_);
  if (key_) {
    std::string k = schluessel_jetzt();
    if (k != key_von_[static_cast<std::size_t>(recno_)]) index_setzen(recno_, k);
  }
}

// Never waits. It returns true without a new lock when the table is open exclusively or the record
// is already locked. After locking, it reloads the record to see the latest content, unless the
// buffer holds unsaved changes.
bool DbfTabelle::sperre() {
  if (eof_ || !schreibbar_) return false;
  if (exklusiv_ || sperren_.count(recno_)) return true;
  if (!sperren::versuche(fd_, sperren::kSatzBasis + recno_, 1, true)) return false;
  sperren_.insert(recno_);
  if (!geaendert_) lade(recno_);
  return true;
}

// Writes a pending change before releasing every record lock this table holds.
void DbfTabelle::entsperre() {
  sichere();
  for (long r : sperren_) sperren::loese(fd_, sperren::kSatzBasis + r, 1);
  sperren_.clear();
}

// Pending buffer and memo are written, and the table file is flushed only if something was written
// since the last flush.
void DbfTabelle::commit() {
  sichere();
  if (memo_) memo_->sync();
  if (ungesynct_) ::fdatasync(fd_);
  ungesynct_ = false;
}

// The header lock is waited for, so appenders run one at a time. The new number is one past both
// the header's count and the known count, e.g. header 7 and known 5 give 8. The blank record and
// end marker are written before the header counts them, so the header never counts a missing
// record.
void DbfTabelle::anhaengen() {
  pruefe_schreibbar();
  if (ntx_waechter_) ntx_verweigere("An die Tabelle " + pfad_ + " wird kein Satz angehängt");
  sichere();
  sperren::warte(fd_, sperren::kKopf, 1, true);
  long neu = 0;
  try {
    std::string kopf(8, '\0');
    io::lies_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
    const long im_kopf = static_cast<long>(
        static_cast<unsigned char>(kopf[4]) | static_cast<unsigned char>(kopf[5]) << 8 |
        static_cast<unsigned char>(kopf[6]) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(kopf[7])) << 24);
    neu = std::max(im_kopf, anzahl_) + 1;
    std::string satz(puffer_.size(), ' ');
    satz.push_back(static_cast<char>(kDateiEnde));
    io::schreibe_genau(fd_, satz.data(), satz.size(), versatz(neu), pfad_);
    setze_anzahl_datum(kopf, static_cast<std::uint32_t>(neu), process::heute());
    io::schreibe_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
  } catch (...) {
    sperren::loese(fd_, sperren::kKopf, 1);
    throw;
  }
  sperren::loese(fd_, sperren::kKopf, 1);
  ungesynct_ = true;
  nimm_neue_saetze(neu);  // records another process appended meanwhile join the index too
  lade(neu);
  bof_ = false;
  // The new record is locked if possible; the result is not checked.
  sperre();
}

// Requires exclusive, writable use; geaendert_ is cleared so a pending record change is dropped,
// not written.
void DbfTabelle::zap() {
  if (!exklusiv_)
    throw TabellenFehler("Die Tabelle " + pfad_ + " muss zum Leeren exklusiv geöffnet sein");
  pruefe_schreibbar();
  if (ntx_waechter_) ntx_verweigere("Die Tabelle " + pfad_ + " wird nicht geleert");
  geaendert_ = false;
  // The record count first: a file longer than its header says stays valid,
  // one shorter does not.
  std::string kopf(8, '\0');
  io::lies_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
  setze_anzahl_datum(kopf, 0, process::heute());
  io::schreibe_genau(fd_, kopf.data(), kopf.size(), 0, pfad_);
  // The file is cut back to the header and gets a fresh end marker; the memo file and index are
  // emptied as well.
  if (::ftruncate(fd_, static_cast<off_t>(kopf_.kopf_laenge)) != 0)
    throw TabellenFehler("Die Tabelle " + pfad_ +
                         " lässt sich nicht leeren: " + std::strerror(errno));
  const char ende = static_cast<char>(kDateiEnde);
  io::schreibe_genau(fd_, &ende, 1, static_cast<std::uint64_t>(kopf_.kopf_laenge), pfad_);
  if (memo_) memo_->leere();
  ungesynct_ = true;
  anzahl_ = 0;
  idx_.clear();
  key_von_.assign(1, std::string());
  setze_eof();
}

}  // namespace plat::tables
