/*
 * Reads and builds the dBase III table header and converts single field values between their
 * stored bytes and rt::Value. lies_kopf checks a header read from a file against the file's size;
 * it refuses known dBase and FoxPro variants as not supported and anything else odd as damage.
 * neuer_kopf validates a field list for a new file, kopf_bytes serializes a header, and
 * setze_anzahl_datum patches the count and date in place. feld_wert and feld_roh convert values in
 * both directions, with zahl_aus_feld parsing numbers strictly. Field offsets start at 1 because
 * byte 0 of each record holds the deletion mark.
 */
#include "platform/tables/dbf_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/tables/tabellen_fehler.h"
#include "platform/text/zahl.h"

namespace plat::tables {
namespace {

// Little endian; the caller must make sure bytes at to at + 3 exist.
std::uint32_t u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Little endian, giving 0 to 65535.
int u16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

void put_u32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_u16(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::string gross(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Names of 1 to 10 characters, starting with a letter or underscore and going on with letters,
// digits or underscores.
bool name_gueltig(const std::string& n) {
  if (n.empty() || n.size() > 10) return false;
  if (!(std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_')) return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// Checks one field's type and length; returns the reason or "".
std::string feld_fehler(const FeldDef& f) {
  const std::string was = "Feld " + f.name + ": ";
  // For N, decimals need room for a point and a digit: N 8,2 passes, while N 3,2 fails because 2 >
  // 3 - 2.
  switch (f.typ) {
    case 'C':
      if (f.laenge < 1 || f.laenge > 65535 || f.dezimalen != 0)
        return was + "Länge " + std::to_string(f.laenge) + " ungültig für Typ C";
      return "";
    case 'N':
      if (f.laenge < 1 || f.laenge > 20)
        return was + "Länge " + std::to_string(f.laenge) + " ungültig für Typ N";
      if (f.dezimalen < 0 || f.dezimalen > 15 || (f.dezimalen > 0 && f.dezimalen > f.laenge - 2))
        return was + std::to_string(f.dezimalen) + " Dezimalen passen nicht zur Länge " +
               std::to_string(f.laenge);
      return "";
    case 'D':
      if (f.laenge != 8)
        return was + "ein Datumsfeld hat die Länge 8, nicht " + std::to_string(f.laenge);
      return "";
    case 'L':
      if (f.laenge != 1)
        return was + "ein logisches Feld hat die Länge 1, nicht " + std::to_string(f.laenge);
      return "";
    case 'M':
      if (f.laenge != 10)
        return was + "ein Memofeld hat die Länge 10, nicht " + std::to_string(f.laenge);
      return "";
    default: {
      const auto c = static_cast<unsigned char>(f.typ);
      return was + "Feldtyp " +
             (std::isprint(c) ? std::string(1, f.typ) : "0x" + std::to_string(c)) +
             " wird nicht unterstützt";
    }
  }
}

// Each field's position within a record; fields C10 and M10 get 1 and 11.
void setze_versatz(DbfKopf& k) {
  k.versatz.clear();
  int v = 1;
  for (const auto& f : k.felder) {
    k.versatz.push_back(v);
    v += f.laenge;
  }
}

// Two upper-case hex digits, for example 0x99 for the test's foreign version byte.
std::string hex(unsigned char b) {
  static const char* z = "0123456789ABCDEF";
  return std::string("0x") + z[b >> 4] + z[b & 15];
}

// The variants of the format that other programs write, by their first byte.
const char* variante(unsigned char kennung) {
  switch (kennung) {
    case 0x02:
    case 0xFB:
      return "FoxBASE-Tabelle";
    case 0x04:
      return "dBase-7-Tabelle";
    case 0x8C:
      return "dBase-7-Tabelle mit Memodatei";
    case 0x7B:
    case 0x8B:
      return "dBase-IV-Tabelle mit Memodatei";
    case 0x43:
    case 0x63:
    case 0xCB:
      return "dBase-IV-SQL-Tabelle";
    case 0xE5:
      return "HiPer-Six-Tabelle mit SMT-Memodatei";
    case 0xF5:
      return "FoxPro-2-Tabelle mit Memodatei";
    case 0x30:
    case 0x31:
    case 0x32:
      return "Visual-FoxPro-Tabelle";
    default:
      return nullptr;
  }
}

// Field types of dBase IV and later and of FoxPro.
const char* fremder_feldtyp(char typ) {
  switch (typ) {
    case 'B':
    case 'G':
    case 'I':
    case 'O':
    case '@':
    case '+':
    case 'T':
    case 'Y':
    case 'V':
    case 'Q':
    case 'W':
    case 'P':
    case '0':
      return "ein Feldtyp von dBase IV und später oder FoxPro";
    default:
      return nullptr;
  }
}

// Blanks and NUL bytes both count as padding around a number.
bool fuellung(char c) { return c == ' ' || c == '\0'; }

}  // namespace

bool DbfKopf::hat_memo() const {
  return std::any_of(felder.begin(), felder.end(), [](const FeldDef& f) { return f.typ == 'M'; });
}

// `b` must hold at least the header bytes, and `groesse` is the size of the whole file; the two
// are checked separately.
DbfKopf lies_kopf(std::string_view b, std::uint64_t groesse, const std::string& pfad) {
  if (groesse < 32 || b.size() < 32)
    beschaedigt(pfad, "die Datei ist zu kurz für eine dBase-Tabelle");
  DbfKopf k;
  k.version = static_cast<unsigned char>(b[0]);
  // 0x03 is a plain table and 0x83 one with a memo file. Variants known to variante() are refused
  // as not supported; any other byte is reported as damage.
  if (k.version != 0x03 && k.version != 0x83) {
    if (const char* v = variante(k.version))
      throw TabellenFehler("Die Tabelle " + pfad + " wird nicht unterstützt: " + v + " (Kennung " +
                           hex(k.version) + "); gelesen werden dBase-III-Tabellen (0x03, 0x83)");
    beschaedigt(pfad,
                "unbekannte Kennung " + hex(k.version) + " (erwartet wird eine dBase-III-Tabelle)");
  }
  // The year byte counts from 1900.
  k.jahr = 1900 + static_cast<unsigned char>(b[1]);
  k.monat = static_cast<unsigned char>(b[2]);
  k.tag = static_cast<unsigned char>(b[3]);
  k.anzahl = u32(b, 4);
  k.kopf_laenge = u16(b, 8);
  k.satz_laenge = u16(b, 10);
  k.sprache = static_cast<unsigned char>(b[29]);
  // At least one descriptor and the end byte: 32 + 32 + 1 = 65; the test's 40 fails here.
  if (k.kopf_laenge < 32 + 32 + 1)
    beschaedigt(pfad, "Kopflänge " + std::to_string(k.kopf_laenge) + " ist zu klein");
  if (static_cast<std::uint64_t>(k.kopf_laenge) > groesse ||
      b.size() < static_cast<std::size_t>(k.kopf_laenge))
    beschaedigt(pfad, "die Datei endet im Kopf (Kopflänge " + std::to_string(k.kopf_laenge) + ")");

  std::set<std::string> namen;
  std::size_t pos = 32;
  // Walks the 32-byte descriptors until the end byte; running past the header length without
  // finding it is damage.
  for (;;) {
    if (pos >= static_cast<std::size_t>(k.kopf_laenge))
      beschaedigt(pfad, "das Ende der Feldbeschreibungen fehlt");
    if (static_cast<unsigned char>(b[pos]) == kKopfEnde) break;
    if (pos + 32 > static_cast<std::size_t>(k.kopf_laenge))
      beschaedigt(pfad, "eine Feldbeschreibung ist unvollständig");
    std::string_view d = b.substr(pos, 32);
    FeldDef f;
    const auto nul = d.substr(0, 11).find('\0');
    // The name runs to the first NUL within 11 bytes; with no NUL all 11 bytes are taken, which
    // name_gueltig then refuses as too long.
    f.name = std::string(d.substr(0, nul == std::string_view::npos ? 11 : nul));
    if (!name_gueltig(f.name))
      beschaedigt(pfad,
                  "ungültiger Feldname in Feldbeschreibung " + std::to_string(k.felder.size() + 1));
    // Duplicates are compared in upper case, so "Name" and "NAME" clash.
    if (!namen.insert(gross(f.name)).second) beschaedigt(pfad, "Feld " + f.name + " ist doppelt");
    f.typ = d[11];
    f.laenge = static_cast<unsigned char>(d[16]);
    f.dezimalen = static_cast<unsigned char>(d[17]);
    // A length byte of 44 with 1 in the decimals byte gives 44 + 256 = 300.
    if (f.typ == 'C' &&
        f.dezimalen > 0) {  // long text fields keep the high byte of the length there
      f.laenge += 256 * f.dezimalen;
      f.dezimalen = 0;
    }
    if (f.typ == 'F') f.typ = 'N';
    if (const char* v = fremder_feldtyp(f.typ))
      throw TabellenFehler("Die Tabelle " + pfad + " wird nicht unterstützt: Feld " + f.name +
                           " hat den Typ " + std::string(1, f.typ) + " (" + v + ")");
    if (auto e = feld_fehler(f); !e.empty()) beschaedigt(pfad, e);
    k.felder.push_back(f);
    pos += 32;
  }
  if (k.felder.empty()) beschaedigt(pfad, "die Tabelle hat keine Felder");
  setze_versatz(k);
  // A record is the deletion byte plus all field lengths; the damaged test header claiming 30
  // fails against the 21 its fields add up to.
  long summe = 1;
  for (const auto& f : k.felder) summe += f.laenge;
  if (summe != k.satz_laenge)
    beschaedigt(pfad, "die Satzlänge " + std::to_string(k.satz_laenge) +
                          " passt nicht zu den Feldern (" + std::to_string(summe) + ")");
  // No underflow: groesse is at least kopf_laenge from the check above, and satz_laenge equals a
  // sum of at least 2, so the division is by a nonzero number.
  const std::uint64_t daten = groesse - static_cast<std::uint64_t>(k.kopf_laenge);
  const std::uint64_t vorhanden = daten / static_cast<std::uint64_t>(k.satz_laenge);
  // Spare bytes after the records are accepted; only fewer whole records than the count is damage.
  // The test's 97 + 25 bytes hold 25 / 21 = 1 record where 2 are needed.
  if (vorhanden < k.anzahl)
    beschaedigt(pfad, "der Kopf nennt " + std::to_string(k.anzahl) +
                          " Sätze, die Datei enthält nur " + std::to_string(vorhanden) +
                          " (abgeschnitten?)");
  return k;
}

// Names and type letters are upper-cased before any check, so duplicates are found regardless of
// case here too.
DbfKopf neuer_kopf(std::vector<FeldDef> felder, text::Datum datum, const std::string& pfad) {
  DbfKopf k;
  std::set<std::string> namen;
  long summe = 1;
  for (auto& f : felder) {
    f.name = gross(f.name);
    f.typ = static_cast<char>(std::toupper(static_cast<unsigned char>(f.typ)));
    if (f.typ == 'F') f.typ = 'N';
    if (!name_gueltig(f.name))
      throw TabellenFehler("Tabelle " + pfad + ": ungültiger Feldname \"" + f.name + "\"");
    if (!namen.insert(f.name).second)
      throw TabellenFehler("Tabelle " + pfad + ": Feld " + f.name + " ist doppelt");
    if (auto e = feld_fehler(f); !e.empty()) throw TabellenFehler("Tabelle " + pfad + ": " + e);
    summe += f.laenge;
  }
  if (felder.empty())
    throw TabellenFehler("Tabelle " + pfad + ": eine Tabelle braucht mindestens ein Feld");
  // 2046 fields give a header of 32 + 32 × 2046 + 1 = 65505, still within the 16-bit header
  // length; the record length has the same limit.
  if (felder.size() > 2046 || summe > 65535)
    throw TabellenFehler("Tabelle " + pfad + ": zu viele oder zu lange Felder");
  k.felder = std::move(felder);
  // The version byte says whether a memo file belongs to the table.
  k.version = k.hat_memo() ? 0x83 : 0x03;
  k.kopf_laenge = static_cast<int>(32 + 32 * k.felder.size() + 1);
  k.satz_laenge = static_cast<int>(summe);
  k.sprache = kSpracheCp850;
  if (!datum.leer()) {
    k.jahr = datum.jahr();
    k.monat = datum.monat();
    k.tag = datum.tag();
  }
  setze_versatz(k);
  return k;
}

std::string kopf_bytes(const DbfKopf& k) {
  std::string b(static_cast<std::size_t>(k.kopf_laenge), '\0');
  b[0] = static_cast<char>(k.version);
  // The year is stored as an offset from 1900 and clamped, so years before 1900 write 0 and years
  // after 2155 write 255.
  b[1] = static_cast<char>(std::clamp(k.jahr - 1900, 0, 255));
  b[2] = static_cast<char>(k.monat);
  b[3] = static_cast<char>(k.tag);
  put_u32(b, 4, k.anzahl);
  put_u16(b, 8, k.kopf_laenge);
  put_u16(b, 10, k.satz_laenge);
  b[29] = static_cast<char>(k.sprache);
  std::size_t pos = 32;
  for (const auto& f : k.felder) {
    std::copy(f.name.begin(), f.name.end(), b.begin() + static_cast<long>(pos));
    b[pos + 11] = f.typ;
    // Splits a C length over two bytes, the inverse of lies_kopf: 300 becomes 44 and 1.
    if (f.typ == 'C') {
      b[pos + 16] = static_cast<char>(f.laenge & 0xFF);
      b[pos + 17] = static_cast<char>(f.laenge >> 8);
    } else {
      b[pos + 16] = static_cast<char>(f.laenge);
      b[pos + 17] = static_cast<char>(f.dezimalen);
    }
    pos += 32;
  }
  // The end byte follows the last descriptor; all other header bytes stay zero.
  b[pos] = static_cast<char>(kKopfEnde);
  return b;
}

// Patches a header already in `b`, which must hold at least its first 8 bytes.
void setze_anzahl_datum(std::string& b, std::uint32_t anzahl, text::Datum datum) {
  if (!datum.leer()) {
    b[1] = static_cast<char>(std::clamp(datum.jahr() - 1900, 0, 255));
    b[2] = static_cast<char>(datum.monat());
    b[3] = static_cast<char>(datum.tag());
  }
  put_u32(b, 4, anzahl);
}

// Accepts an optional sign, digits with an optional point and at least one digit in all, then an
// optional exponent with digits, and nothing else. "  12.50" gives 12.5, an all-blank field gives
// 0, and "1,5" or "12x" give no value.
std::optional<double> zahl_aus_feld(std::string_view roh) {
  std::size_t a = 0, e = roh.size();
  while (a < e && fuellung(roh[a])) ++a;
  while (e > a && fuellung(roh[e - 1])) --e;
  // A blank number field reads as 0, not as an error.
  if (a == e) return 0.0;
  const std::string_view t = roh.substr(a, e - a);
  std::size_t i = 0;
  const auto ziffern = [&] {
    const std::size_t von = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i - von;
  };
  // `t` is not empty here, so t[0] exists.
  if (t[i] == '+' || t[i] == '-') ++i;
  std::size_t stellen = ziffern();
  if (i < t.size() && t[i] == '.') {
    ++i;
    stellen += ziffern();
  }
  // A lone "." or "-" has no digit and is refused.
  if (stellen == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (ziffern() == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  // from_chars reads no leading '+' and, unlike strtod, no locale.
  const std::string_view z = t[0] == '+' ? t.substr(1) : t;
  double n = 0;
  const auto [ende, fehler] = std::from_chars(z.data(), z.data() + z.size(), n);
  // Numbers out of range, such as "1e999", fail here.
  if (fehler != std::errc() || ende != z.data() + z.size() || !std::isfinite(n))
    return std::nullopt;
  return n;
}

// `satz` is used only in the error message.
rt::Value feld_wert(const FeldDef& f, std::string_view roh, const std::string& pfad, long satz) {
  switch (f.typ) {
    case 'N': {
      const auto n = zahl_aus_feld(roh);
      if (!n) {
        // Control and non-ASCII bytes appear as '?' in the message.
        std::string gezeigt(roh);
        for (char& c : gezeigt)
          if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
        throw TabellenFehler("Die Tabelle " + pfad + " hat in Feld " + f.name + " von Satz " +
                             std::to_string(satz) + " keine Zahl: \"" + gezeigt + "\"");
      }
      // The value keeps the field's width and decimals.
      return rt::Value(*n, f.laenge, f.dezimalen);
    }
    case 'D': {
      // When aus_dtos yields no date, the value is an empty date and no error is raised.
      auto d = text::Datum::aus_dtos(roh);
      return rt::Value(d ? *d : text::Datum());
    }
    case 'L': {
      const char c = roh.empty() ? ' ' : roh[0];
      // T, t, Y and y are true; every other byte, blank included, is false.
      return rt::Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    default:
      // C and any other type get the stored bytes unchanged; no code page conversion happens here.
      return rt::Value(std::string(roh));
  }
}

std::string feld_roh(const FeldDef& f, const rt::Value& wert, const std::string& pfad) {
  const auto laenge = static_cast<std::size_t>(f.laenge);
  // Nil writes blanks of the field's length, whatever the field's type.
  if (wert.ist_nil()) return std::string(laenge, ' ');
  auto falsch = [&](const char* erwartet) {
    return TabellenFehler("Feld " + f.name + " der Tabelle " + pfad + " erwartet " + erwartet +
                          ", nicht den Typ " + std::string(1, wert.typ_buchstabe()));
  };
  switch (f.typ) {
    case 'C': {
      if (!wert.ist_text()) throw falsch("einen Text");
      // A longer text is cut to the field's length and a shorter one is padded with blanks.
      std::string s = wert.text().substr(0, laenge);
      s.resize(laenge, ' ');
      return s;
    }
    case 'N': {
      if (!wert.ist_zahl()) throw falsch("eine Zahl");
      std::string s = text::str(wert.zahl(), f.laenge, f.dezimalen);
      // A leading '*' from text::str counts as the number not fitting the width, and the write is
      // refused.
      if (!s.empty() && s[0] == '*')
        throw TabellenFehler("Die Zahl " + text::zahl_ohne_breite(wert.zahl(), f.dezimalen) +
                             " passt nicht in Feld " + f.name + " (N " + std::to_string(f.laenge) +
                             "," + std::to_string(f.dezimalen) + ") der Tabelle " + pfad);
      return s;
    }
    case 'D':
      if (!wert.ist_datum()) throw falsch("ein Datum");
      return wert.datum().dtos();
    case 'L':
      if (!wert.ist_logisch()) throw falsch("einen logischen Wert");
      return wert.logisch() ? "T" : "F";
    // Memo fields and any other type are refused here.
    default:
      throw TabellenFehler("Feld " + f.name + " der Tabelle " + pfad + ": Typ " +
                           std::string(1, f.typ) + " nicht direkt schreibbar");
  }
}

}  // namespace plat::tables
