#include "einvoice/lesbar/girocode.h"

#include <qrencode.h>

#include <cctype>
#include <memory>

namespace einvoice::lesbar {
namespace {

constexpr std::size_t kHoechstens = 331;  // bytes of payload the EPC guideline allows

// At most `n` UTF-8 characters, line breaks as blanks.
std::string zeile(const std::string& s, std::size_t n) {
  std::string r;
  std::size_t zeichen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) {
      if (zeichen == n) break;
      ++zeichen;
    }
    r += (c == '\n' || c == '\r' || c == '\t') ? ' ' : s[i];
  }
  return r;
}

std::string ohne_blanks(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c != ' ') r += c;
  }
  return r;
}

bool ist_iban(const std::string& s) {
  if (s.size() < 15 || s.size() > 34) return false;
  if (!std::isupper(static_cast<unsigned char>(s[0])) ||
      !std::isupper(static_cast<unsigned char>(s[1])) ||
      !std::isdigit(static_cast<unsigned char>(s[2])) ||
      !std::isdigit(static_cast<unsigned char>(s[3])))
    return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// "500.00" for 500, 500.0 or 500.00; "" when the amount cannot go into the code.
std::string euro(const std::string& s) {
  std::size_t i = 0;
  std::string ganz, bruch;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ganz += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) bruch += s[i++];
  }
  if (i != s.size() || ganz.empty()) return "";
  while (bruch.size() > 2 && bruch.back() == '0') bruch.pop_back();
  if (bruch.size() > 2) return "";
  while (bruch.size() < 2) bruch += '0';
  const auto erste = ganz.find_first_not_of('0');
  ganz = erste == std::string::npos ? "0" : ganz.substr(erste);
  if (ganz.size() > 9 || (ganz == "0" && bruch == "00")) return "";
  return ganz + "." + bruch;
}

}  // namespace

std::string girocode_nutzdaten(const lesen::Rechnung& r) {
  const lesen::Zahlung& z = r.zahlung;
  if (!(z.code.empty() || z.code == "30" || z.code == "42" || z.code == "58")) return "";
  if (!(r.waehrung.empty() || r.waehrung == "EUR")) return "";
  if (z.konten.empty()) return "";
  const lesen::Konto& k = z.konten.front();
  const std::string iban = ohne_blanks(k.iban);
  if (!ist_iban(iban)) return "";
  const std::string betrag = euro(r.summen.faellig);
  if (betrag.empty()) return "";
  std::string name = k.name;
  if (name.empty()) name = r.zahlungsempfaenger.name;
  if (name.empty()) name = r.verkaeufer.name;
  if (name.empty()) return "";
  std::string bic = ohne_blanks(k.bic);
  if (bic.size() != 8 && bic.size() != 11) bic.clear();
  const std::string vorn = "BCD\n002\n1\nSCT\n" + bic + "\n" + zeile(name, 70) + "\n" + iban +
                           "\nEUR" + betrag + "\n\n\n";
  // The whole payload may hold at most 331 bytes: a long reference is cut.
  if (vorn.size() >= kHoechstens) return "";
  std::string bezug = zeile(r.nummer, 140);
  while (vorn.size() + bezug.size() > kHoechstens) {
    // Drop the last character: its continuation bytes, then its first byte.
    while (!bezug.empty() && (static_cast<unsigned char>(bezug.back()) & 0xC0) == 0x80)
      bezug.pop_back();
    if (!bezug.empty()) bezug.pop_back();
  }
  return vorn + bezug;
}

std::optional<GiroCode> girocode(const lesen::Rechnung& r) {
  GiroCode g;
  g.nutzdaten = girocode_nutzdaten(r);
  if (g.nutzdaten.empty()) return std::nullopt;
  // Error correction M, as the EPC guideline asks; binary mode keeps UTF-8 as it is.
  std::unique_ptr<QRcode, void (*)(QRcode*)> qr(
      QRcode_encodeData(static_cast<int>(g.nutzdaten.size()),
                        reinterpret_cast<const unsigned char*>(g.nutzdaten.data()), 0,
                        QR_ECLEVEL_M),
      QRcode_free);
  if (!qr) return std::nullopt;
  g.breite = qr->width;
  g.module.resize(static_cast<std::size_t>(qr->width) * static_cast<std::size_t>(qr->width));
  for (std::size_t i = 0; i < g.module.size(); ++i) g.module[i] = (qr->data[i] & 1) != 0;
  return g;
}

}  // namespace einvoice::lesbar
