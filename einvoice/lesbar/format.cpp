#include "einvoice/lesbar/format.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace einvoice::lesbar {
namespace {

struct Dezimal {
  bool negativ = false;
  std::string ganz, bruch;
};

std::optional<Dezimal> zerlege(std::string_view s) {
  Dezimal d;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) d.negativ = s[i++] == '-';
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) d.ganz += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) d.bruch += s[i++];
  }
  if (i != s.size() || (d.ganz.empty() && d.bruch.empty())) return std::nullopt;
  const auto erste = d.ganz.find_first_not_of('0');
  d.ganz = erste == std::string::npos ? "0" : d.ganz.substr(erste);
  return d;
}

std::string mit_tausendern(const std::string& ganz) {
  std::string r;
  for (std::size_t i = 0; i < ganz.size(); ++i) {
    if (i > 0 && (ganz.size() - i) % 3 == 0) r += '.';
    r += ganz[i];
  }
  return r;
}

// `mindestens` decimals at least; with `kuerzen` trailing zeros beyond them go.
std::string deutsch(std::string_view wert, std::size_t mindestens, bool kuerzen) {
  std::optional<Dezimal> d = zerlege(wert);
  if (!d) return std::string(wert);
  std::string bruch = d->bruch;
  if (kuerzen) {
    while (bruch.size() > mindestens && bruch.back() == '0') bruch.pop_back();
  }
  while (bruch.size() < mindestens) bruch += '0';
  const bool null = d->ganz == "0" && bruch.find_first_not_of('0') == std::string::npos;
  std::string r = (d->negativ && !null ? "-" : "") + mit_tausendern(d->ganz);
  if (!bruch.empty()) r += "," + bruch;
  return r;
}

}  // namespace

std::string waehrungszeichen(std::string_view waehrung) {
  if (waehrung.empty() || waehrung == "EUR") return "€";
  return std::string(waehrung);
}

std::string betrag_zahl(std::string_view wert) { return deutsch(wert, 2, true); }

std::string betrag(std::string_view wert, std::string_view waehrung) {
  if (wert.empty()) return "";
  return betrag_zahl(wert) + " " + waehrungszeichen(waehrung);
}

std::string abzug(std::string_view wert, std::string_view waehrung) {
  if (wert.empty()) return "";
  if (!zerlege(wert)) return "-" + betrag(wert, waehrung);  // not a number: shown as it stands
  std::string gedreht;
  if (wert.front() == '-') {
    gedreht = wert.substr(1);
  } else {
    gedreht = "-" + std::string(wert.front() == '+' ? wert.substr(1) : wert);
  }
  return betrag(gedreht, waehrung);
}

std::string summe(const std::vector<std::string>& werte) {
  std::vector<Dezimal> zahlen;
  std::size_t stellen = 0;
  for (const std::string& w : werte) {
    std::optional<Dezimal> d = zerlege(w);
    if (!d) return "";
    stellen = std::max(stellen, d->bruch.size());
    zahlen.push_back(std::move(*d));
  }
  // In units of the smallest decimal place; 18 digits stay inside 64 bits.
  constexpr long long kGrenze = 100'000'000'000'000'000LL;
  long long s = 0;
  for (Dezimal& d : zahlen) {
    d.bruch.resize(stellen, '0');
    const std::string ziffern = d.ganz + d.bruch;
    if (ziffern.size() > 17) return "";
    const long long v = std::stoll(ziffern);
    s += d.negativ ? -v : v;
    if (s >= kGrenze || s <= -kGrenze) return "";
  }
  std::string ziffern = std::to_string(s < 0 ? -s : s);
  if (ziffern.size() <= stellen) ziffern.insert(0, stellen + 1 - ziffern.size(), '0');
  std::string r = (s < 0 ? "-" : "") + ziffern.substr(0, ziffern.size() - stellen);
  if (stellen > 0) r += "." + ziffern.substr(ziffern.size() - stellen);
  return r;
}

std::string zahl(std::string_view wert) { return deutsch(wert, 0, true); }

std::string prozent(std::string_view wert) {
  if (wert.empty()) return "";
  return zahl(wert) + " %";
}

std::string datum(std::string_view w) {
  auto ziffern = [&](std::size_t von, std::size_t n) {
    for (std::size_t i = von; i < von + n; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(w[i]))) return false;
    }
    return true;
  };
  if (w.size() == 8 && ziffern(0, 8)) {
    return std::string(w.substr(6, 2)) + "." + std::string(w.substr(4, 2)) + "." +
           std::string(w.substr(0, 4));
  }
  if (w.size() == 10 && ziffern(0, 4) && w[4] == '-' && ziffern(5, 2) && w[7] == '-' &&
      ziffern(8, 2)) {
    return std::string(w.substr(8, 2)) + "." + std::string(w.substr(5, 2)) + "." +
           std::string(w.substr(0, 4));
  }
  return std::string(w);
}

std::string iban(std::string_view wert) {
  std::string ohne;
  for (char c : wert) {
    if (c != ' ') ohne += c;
  }
  std::string r;
  for (std::size_t i = 0; i < ohne.size(); ++i) {
    if (i > 0 && i % 4 == 0) r += ' ';
    r += ohne[i];
  }
  return r;
}

}  // namespace einvoice::lesbar
