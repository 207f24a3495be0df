/*
 * Maps a table's language-driver byte to a code page and converts text crossing the table to and
 * from code page 850. A linear scan of kTreiber finds the driver. Multi-byte or unconvertible
 * pages throw, and 850 pages and byte 0 get an empty Zeichensatz. Every other page gets a pair of
 * 256-entry byte maps, built once through iconv and kept in a process-wide cache. wandle then
 * converts field text byte for byte with one of those maps.
 */
#include "platform/tables/sprachtreiber.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/tables/tabellen_fehler.h"

namespace plat::tables {
namespace {

// One row per language byte: its code page, the iconv name used to build the maps, and the label
// that goes into error messages.
struct Treiber {
  unsigned char byte;
  int codepage;
  const char* iconv;  // glibc's name; null when glibc has no such code page
  bool mehrbyte;
  const char* bezeichnung;
};

// The language drivers that the public descriptions of the format name
// (dBase's language drivers, FoxPro's code page marks).
constexpr Treiber kTreiber[] = {
    {0x01, 437, "CP437", false, "US MS-DOS"},
    {0x02, 850, "CP850", false, "International MS-DOS"},
    {0x03, 1252, "CP1252", false, "Windows ANSI"},
    {0x04, 10000, "MACINTOSH", false, "Standard Macintosh"},
    {0x08, 865, "CP865", false, "Danish OEM"},
    {0x09, 437, "CP437", false, "Dutch OEM"},
    {0x0A, 850, "CP850", false, "Dutch OEM (secondary)"},
    {0x0B, 437, "CP437", false, "Finnish OEM"},
    {0x0D, 437, "CP437", false, "French OEM"},
    {0x0E, 850, "CP850", false, "French OEM (secondary)"},
    {0x0F, 437, "CP437", false, "German OEM"},
    {0x10, 850, "CP850", false, "German OEM (secondary)"},
    {0x11, 437, "CP437", false, "Italian OEM"},
    {0x12, 850, "CP850", false, "Italian OEM (secondary)"},
    {0x13, 932, nullptr, true, "Japanese Shift-JIS"},
    {0x14, 850, "CP850", false, "Spanish OEM (secondary)"},
    {0x15, 437, "CP437", false, "Swedish OEM"},
    {0x16, 850, "CP850", false, "Swedish OEM (secondary)"},
    {0x17, 865, "CP865", false, "Norwegian OEM"},
    {0x18, 437, "CP437", false, "Spanish OEM"},
    {0x19, 437, "CP437", false, "English OEM (Britain)"},
    {0x1A, 850, "CP850", false, "English OEM (Britain, secondary)"},
    {0x1B, 437, "CP437", false, "English OEM (US)"},
    {0x1C, 863, "CP863", false, "French OEM (Canada)"},
    {0x1D, 850, "CP850", false, "French OEM (secondary)"},
    {0x1F, 852, "CP852", false, "Czech OEM"},
    {0x22, 852, "CP852", false, "Hungarian OEM"},
    {0x23, 852, "CP852", false, "Polish OEM"},
    {0x24, 860, "CP860", false, "Portuguese OEM"},
    {0x25, 850, "CP850", false, "Portuguese OEM (secondary)"},
    {0x26, 866, "CP866", false, "Russian OEM"},
    {0x37, 850, "CP850", false, "English OEM (US, secondary)"},
    {0x40, 852, "CP852", false, "Romanian OEM"},
    {0x4D, 936, nullptr, true, "Chinese GBK (PRC)"},
    {0x4E, 949, nullptr, true, "Korean"},
    {0x4F, 950, nullptr, true, "Chinese Big 5 (Taiwan)"},
    {0x50, 874, "CP874", false, "Thai"},
    {0x57, 1252, "CP1252", false, "Windows ANSI"},
    {0x58, 1252, "CP1252", false, "Western European ANSI"},
    {0x59, 1252, "CP1252", false, "Spanish ANSI"},
    {0x64, 852, "CP852", false, "Eastern European MS-DOS"},
    {0x65, 866, "CP866", false, "Russian MS-DOS"},
    {0x66, 865, "CP865", false, "Nordic MS-DOS"},
    {0x67, 861, "CP861", false, "Icelandic MS-DOS"},
    {0x68, 895, nullptr, false, "Kamenicky (Czech) MS-DOS"},
    {0x69, 620, nullptr, false, "Mazovia (Polish) MS-DOS"},
    {0x6A, 737, "CP737", false, "Greek MS-DOS (437G)"},
    {0x6B, 857, "CP857", false, "Turkish MS-DOS"},
    {0x6C, 863, "CP863", false, "French-Canadian MS-DOS"},
    {0x78, 950, nullptr, true, "Traditional Chinese Windows"},
    {0x79, 949, nullptr, true, "Korean Windows"},
    {0x7A, 936, nullptr, true, "Simplified Chinese Windows"},
    {0x7B, 932, nullptr, true, "Japanese Windows"},
    {0x7C, 874, "CP874", false, "Thai Windows"},
    {0x7D, 1255, "CP1255", false, "Hebrew Windows"},
    {0x7E, 1256, "CP1256", false, "Arabic Windows"},
    {0x86, 737, "CP737", false, "Greek OEM"},
    {0x87, 852, "CP852", false, "Slovenian OEM"},
    {0x88, 857, "CP857", false, "Turkish OEM"},
    {0x96, 10007, "CP10007", false, "Russian Macintosh"},
    {0x97, 10029, "MAC-CENTRALEUROPE", false, "Macintosh EE"},
    {0x98, 10006, nullptr, false, "Greek Macintosh"},
    {0xC8, 1250, "CP1250", false, "Eastern European Windows"},
    {0xC9, 1251, "CP1251", false, "Russian Windows"},
    {0xCA, 1254, "CP1254", false, "Turkish Windows"},
    {0xCB, 1253, "CP1253", false, "Greek Windows"},
    {0xCC, 1257, "CP1257", false, "Baltic Windows"},
};

// Two upper-case hex digits after 0x: byte 0x7B picks digits 7 and 11 and gives "0x7B".
std::string hex(unsigned char b) {
  static const char* z = "0123456789ABCDEF";
  return std::string("0x") + z[b >> 4] + z[b & 15];
}

// What one byte becomes in the other code page; -1 when it has no counterpart.
using Tafel = std::array<std::int16_t, 256>;

// Fills t by converting each of the 256 bytes on its own; returns false only when iconv cannot
// open the pair, and t is then untouched.
bool baue_tafel(const char* von, const char* nach, Tafel& t) {
  const iconv_t cd = ::iconv_open(nach, von);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;  // NOLINT(performance-no-int-to-ptr)
  for (int b = 0; b < 256; ++b) {
    char ein = static_cast<char>(b);
    char aus[8];
    char* e = &ein;
    char* a = aus;
    std::size_t e_rest = 1, a_rest = sizeof aus;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool ok = ::iconv(cd, &e, &e_rest, &a, &a_rest) != static_cast<std::size_t>(-1);
    // Some decoders hold a character back to combine it with the next one.
    ok = ok && ::iconv(cd, nullptr, nullptr, &a, &a_rest) != static_cast<std::size_t>(-1);
    // A byte gets a mapping only when it is fully consumed and yields exactly one output byte; one
    // that yields two bytes, none, or an error becomes -1.
    const bool ein_byte = ok && e_rest == 0 && a == aus + 1;
    t[static_cast<std::size_t>(b)] =
        ein_byte ? static_cast<std::int16_t>(static_cast<unsigned char>(aus[0])) : -1;
  }
  ::iconv_close(cd);
  return true;
}

// Writes into a copy, so s keeps its old contents when a byte has no mapping; returns that byte's
// zero-based index for the caller to report.
std::size_t wandle(std::string& s, const Tafel& t) {
  std::string aus(s.size(), '\0');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::int16_t z = t[static_cast<unsigned char>(s[i])];
    if (z < 0) return i;
    aus[i] = static_cast<char>(z);
  }
  s.swap(aus);
  return std::string::npos;
}

}  // namespace

// Both directions for one code page; read-only once built and shared between Zeichensatz copies.
struct Zeichensatz::Tafeln {
  int codepage = 850;
  Tafel hin{};      // table byte -> code page 850
  Tafel zurueck{};  // code page 850 -> table byte
};

Zeichensatz Zeichensatz::aus_sprachbyte(unsigned char sprache, const std::string& pfad) {
  Zeichensatz z;
  if (sprache == 0) return z;  // no driver named: the office's own code page 850
  const Treiber* t = nullptr;
  // A byte absent from kTreiber leaves t null and leads to the unknown-driver message.
  for (const Treiber& k : kTreiber)
    if (k.byte == sprache) t = &k;
  const std::string wer = "Die Tabelle " + pfad + " wird nicht unterstützt: ";
  if (!t)
    throw TabellenFehler(wer + "unbekannter Sprachtreiber " + hex(sprache) +
                         " (Byte 29 des Tabellenkopfs)");
  const std::string treiber = "der Sprachtreiber " + hex(sprache) + " steht für " +
                              (t->mehrbyte ? "die Mehrbyte-Codepage " : "Codepage ") +
                              std::to_string(t->codepage) + " (" + t->bezeichnung + ")";
  if (t->mehrbyte) throw TabellenFehler(wer + treiber);
  // Code page 850 drivers need no maps: the empty Zeichensatz passes bytes through and codepage()
  // reports 850.
  if (t->codepage == 850) return z;

  // Built once per code page and shared by every table that uses it.
  static std::mutex schloss;
  // The mutex is held across the build, so two threads asking for the same code page build it only
  // once.
  static std::map<int, std::shared_ptr<const Tafeln>> gebaut;
  const std::lock_guard<std::mutex> halten(schloss);
  // operator[] inserts an empty slot on first use; that null pointer is what triggers the build.
  auto& eintrag = gebaut[t->codepage];
  if (!eintrag) {
    auto neu = std::make_shared<Tafeln>();
    neu->codepage = t->codepage;
    // A null iconv name, as for code page 895, or a failed open in either direction makes the page
    // unconvertible.
    if (!t->iconv || !baue_tafel(t->iconv, "CP850", neu->hin) ||
        !baue_tafel("CP850", t->iconv, neu->zurueck)) {
      // Drops the empty slot so the map holds only built tables and a later call tries again.
      gebaut.erase(t->codepage);
      throw TabellenFehler(wer + treiber + ", die sich nicht umwandeln lässt");
    }
    eintrag = std::move(neu);
  }
  // The Zeichensatz shares the cached maps, so copies and later tables need no rebuild.
  z.tafeln_ = eintrag;
  return z;
}

int Zeichensatz::codepage() const { return tafeln_ ? tafeln_->codepage : 850; }

// Without maps the text is already in 850 and is reported as fully convertible.
std::size_t Zeichensatz::nach_850(std::string& s) const {
  return tafeln_ ? wandle(s, tafeln_->hin) : std::string::npos;
}

std::size_t Zeichensatz::aus_850(std::string& s) const {
  return tafeln_ ? wandle(s, tafeln_->zurueck) : std::string::npos;
}

}  // namespace plat::tables
