// Text functions: trimming, case, parts, search, padding, number text.
#include <cctype>

#include "platform/expr/eingebaut.h"
#include "platform/expr/eingebaut_hilfen.h"
#include "platform/expr/transform.h"
#include "platform/text/gross_klein.h"
#include "platform/text/zahl.h"

namespace plat::expr::intern {

using rt::Argumente;
using rt::Value;

namespace {

// find_last_not_of gives npos for an all-blank or empty text, and npos + 1 wraps to 0, so erase
// then empties the text.
std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
std::string ltrim(std::string s) {
  // An all-blank text gives npos, clamped here to the size, so the whole text is removed.
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  return s;
}
std::string alltrim(std::string s) { return ltrim(rtrim(std::move(s))); }

std::string upper(const std::string& s) { return text::gross850(s); }
std::string lower(const std::string& s) { return text::klein850(s); }

// ganz clamps the count. Zero or less gives empty text, and a count beyond the length gives the
// whole text through substr's own clamp.
std::string left(const std::string& s, double n) {
  const long k = ganz(n);
  return k <= 0 ? std::string() : s.substr(0, static_cast<std::size_t>(k));
}
std::string right(const std::string& s, double n) {
  const long k = ganz(n);
  if (k <= 0) return {};
  const auto u = static_cast<std::size_t>(k);
  return u >= s.size() ? s : s.substr(s.size() - u);
}

// SUBSTR: a start of 0 counts as 1; a negative start counts from the end.
std::string substr(const std::string& s, double start, std::optional<double> laenge) {
  // Trace for 'Garten' (n = 6): start -2 gives a = 6 - 2 + 1 = 5 and the result 'en'. Start 9 is
  // past n and gives ''. Start 2 with length 3 gives 'art'. Without a length the rest of the text
  // is taken.
  long a = ganz(start);
  const long n = static_cast<long>(s.size());
  if (a < 0) a = std::max(1L, n + a + 1);
  if (a == 0) a = 1;
  if (a > n) return {};
  long l = laenge ? ganz(*laenge) : n;
  if (l <= 0) return {};
  return s.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(l));
}

// Positions are 1-based, with 0 for not found or an empty search text: AT('r', 'Garten') is 3,
// RAT('e', 'Gartenhaus') is 5.
double at(const std::string& such, const std::string& s) {
  if (such.empty()) return 0;
  const auto p = s.find(such);
  return p == std::string::npos ? 0 : static_cast<double>(p + 1);
}
double rat(const std::string& such, const std::string& s) {
  if (such.empty()) return 0;
  const auto p = s.rfind(such);
  return p == std::string::npos ? 0 : static_cast<double>(p + 1);
}

// `start` numbers the first occurrence to replace (1 by default) and `anzahl` how many to replace,
// unlimited when left out; earlier occurrences are copied as they are. An empty search text
// returns `s` at once, since find would match it at every position without moving on. The length
// check after each step stops a runaway result at kMaxText.
std::string strtran(const std::string& s, const std::string& such, const std::string& ersatz,
                    std::optional<double> start, std::optional<double> anzahl) {
  if (such.empty()) return s;
  const long ab = start ? ganz(*start) : 1;
  const long max = anzahl ? ganz(*anzahl) : -1;
  std::string out;
  long gefunden = 0, ersetzt = 0;
  std::size_t i = 0;
  for (;;) {
    const auto p = s.find(such, i);
    // Once `max` replacements are done the loop ends, and the rest of `s` is appended unchanged.
    if (p == std::string::npos || (max >= 0 && ersetzt >= max)) break;
    ++gefunden;
    out.append(s, i, p - i);
    if (gefunden >= ab) {
      out += ersatz;
      ++ersetzt;
    } else {
      out += such;
    }
    if (out.size() > kMaxText) throw rt::Laufzeitfehler("Text zu lang");
    i = p + such.size();
  }
  out.append(s, i);
  return out;
}

// The start is held to 1 .. size + 1 and the count removed to 0 or more. STUFF('Garten', 2, 3,
// 'XY'): a = 2 keeps 'G', 'XY' is inserted, and the copy resumes at index 4 with 'en', giving
// 'GXYen'.
std::string stuff(const std::string& s, double start, double weg, const std::string& neu) {
  long a = std::max(1L, ganz(start));
  a = std::min<long>(a, static_cast<long>(s.size()) + 1);
  const long w = std::max(0L, ganz(weg));
  std::string out = s.substr(0, static_cast<std::size_t>(a - 1)) + neu;
  const auto rest = static_cast<std::size_t>(a - 1 + w);
  if (rest < s.size()) out += s.substr(rest);
  return out;
}

std::string space(double n) {
  // Checked before the string is built; a negative count gives empty text.
  pruefe_laenge(n);
  const long k = ganz(n);
  return k > 0 ? std::string(static_cast<std::size_t>(k), ' ') : std::string();
}

std::string replicate(const std::string& s, double n) {
  const long k = ganz(n);
  if (k <= 0 || s.empty()) return {};
  // The product is taken in double, so a huge count cannot wrap size_t before the check;
  // REPLICATE('x', 1e15) throws here.
  pruefe_laenge(static_cast<double>(s.size()) * static_cast<double>(k));
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(k));
  for (long i = 0; i < k; ++i) out += s;
  return out;
}

// PADL/PADR/PADC: any value as its text, padded to n or cut to its first n.
Value pad(const Argumente& a, char art) {
  // Nil counts as empty text, and other non-text values go through rt::als_text. A width that is
  // no number is 0, which gives empty text. PADC puts the odd fill on the right: 'x' to width 5
  // misses 4, two on each side; 'x' to width 4 misses 3, one left and two right.
  const Value& x = arg(a, 0);
  std::string s = x.ist_text() ? x.text() : x.ist_nil() ? std::string() : rt::als_text(x);
  const double n = arg(a, 1).ist_zahl() ? arg(a, 1).zahl() : 0;
  pruefe_laenge(n);
  const long k = std::max(0L, ganz(n));
  const Value& f = arg(a, 2);
  const char fuell = f.ist_text() && !f.text().empty() ? f.text()[0] : ' ';
  const auto ziel = static_cast<std::size_t>(k);
  if (s.size() >= ziel) return Value(s.substr(0, ziel));
  const std::size_t fehlt = ziel - s.size();
  if (art == 'L') return Value(std::string(fehlt, fuell) + s);
  if (art == 'R') return Value(s + std::string(fehlt, fuell));
  return Value(std::string(fehlt / 2, fuell) + s + std::string(fehlt - fehlt / 2, fuell));
}

// STR(n[, breite[, dezimalen]]): without a width the default number text.
Value str(Argumente& a) {
  // The decimals are held to 0 .. 15 and default to 0 when a width is given without them, so
  // STR(14.3, 3) is ' 14'.
  const Value& n = arg(a, 0);
  if (!n.ist_zahl()) argumentfehler("STR", "Zahl");
  if (!arg(a, 1).ist_zahl()) return Value(rt::zahl_text(n));
  const long breite = ganz(arg(a, 1).zahl());
  pruefe_laenge(static_cast<double>(breite));
  const long dez = arg(a, 2).ist_zahl() ? std::clamp(ganz(arg(a, 2).zahl()), 0L, 15L) : 0;
  return Value(text::str(n.zahl(), static_cast<int>(breite), static_cast<int>(dez)));
}

// Built from STR with the same arguments. Leading blanks become zeros, and a minus sign found
// after them moves to the front: '  -42' becomes '00-42', then '00042', then '-0042'.
Value strzero(Argumente& a) {
  Value t = str(a);
  std::string s = t.text();
  for (char& c : s) {
    if (c != ' ') break;
    c = '0';
  }
  if (const auto m = s.find('-'); m != std::string::npos && m > 0) {
    s[m] = '0';
    s[0] = '-';
  }
  return Value(s);
}

// VAL: leading blanks, a sign, digits and one decimal point; the decimals
// typed are the decimals the number carries. Anything else ends the number.
Value val(const std::string& s) {
  // ' 12.50x' reads '12.50': dez becomes 0 at the point and 2 after two digits, so the number
  // carries 2 decimals. 'abc' reads nothing, strtod gives 0, and dez -1 is raised to 0.
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return Value::berechnet(0, 0);
  std::string zahl;
  if (s[i] == '-' || s[i] == '+') zahl += s[i++];
  int dez = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      zahl += c;
      if (dez >= 0) ++dez;
    } else if (c == '.' && dez < 0) {
      zahl += c;
      dez = 0;
    } else {
      break;
    }
  }
  const double n = std::strtod(zahl.c_str(), nullptr);
  return Value::berechnet(n, std::max(dez, 0));
}

Value chr(double n) {
  // k % 256 is negative for a negative k. Adding 256 and taking the rest again maps -1 to 255 and
  // keeps 65 as 65.
  const long k = ganz(n);
  return Value(
      std::string(1, static_cast<char>(static_cast<unsigned char>(((k % 256) + 256) % 256))));
}

// Read as unsigned char, so bytes above 127 give 128 .. 255; empty text gives 0.
double asc(const std::string& s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

// Texts count bytes and lists count their elements; any other value ends in argumentfehler, which
// does not return.
Value len(Argumente& a) {
  const Value& x = arg(a, 0);
  if (x.ist_text()) return Value(static_cast<double>(x.text().size()));
  if (x.ist_liste()) return Value(static_cast<double>(x.liste()->size()));
  argumentfehler("LEN", "Text oder Liste");
}

}  // namespace

void registriere_textfunktionen() {
  // TRIM and RTRIM share one function.
  nur_neu("TRIM", &rtrim);
  nur_neu("RTRIM", &rtrim);
  nur_neu("LTRIM", &ltrim);
  nur_neu("ALLTRIM", &alltrim);
  nur_neu("UPPER", &upper);
  nur_neu("LOWER", &lower);
  nur_neu("LEFT", &left);
  nur_neu("RIGHT", &right);
  nur_neu("SUBSTR", &substr);
  nur_neu("AT", &at);
  nur_neu("RAT", &rat);
  nur_neu("LEN", rt::Funktion(&len));
  nur_neu("STR", rt::Funktion(&str));
  nur_neu("STRZERO", rt::Funktion(&strzero));
  nur_neu("VAL", &val);
  nur_neu("STRTRAN", &strtran);
  nur_neu("STUFF", &stuff);
  nur_neu("SPACE", &space);
  nur_neu("REPLICATE", &replicate);
  nur_neu("PADL", rt::Funktion([](Argumente& a) { return pad(a, 'L'); }));
  nur_neu("PADR", rt::Funktion([](Argumente& a) { return pad(a, 'R'); }));
  nur_neu("PADC", rt::Funktion([](Argumente& a) { return pad(a, 'C'); }));
  nur_neu("CHR", &chr);
  nur_neu("ASC", &asc);
  // A left-out mask is passed as empty text; any other non-text mask is an error.
  nur_neu("TRANSFORM", rt::Funktion([](Argumente& a) {
            const Value& p = arg(a, 1);
            if (!p.ist_nil() && !p.ist_text()) argumentfehler("TRANSFORM", "Maske als Text");
            return Value(transform(arg(a, 0), p.ist_text() ? p.text() : std::string()));
          }));
}

}  // namespace plat::expr::intern
