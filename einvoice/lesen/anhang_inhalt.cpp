/*
 * Decodes the Base64 text of embedded attachments through a table built at compile time. The count
 * and size limits are checked before decoding, so a refused attachment gets a reason in place of
 * content.
 */
#include "einvoice/lesen/anhang_inhalt.h"

#include <array>

namespace einvoice::lesen {
namespace {

// Every byte outside the standard alphabet maps to -1, so the URL-safe '-' and '_' are refused.
constexpr std::array<signed char, 256> tabelle() {
  std::array<signed char, 256> t{};
  for (auto& w : t) w = -1;
  const char* zeichen = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i)
    t[static_cast<unsigned char>(zeichen[i])] = static_cast<signed char>(i);
  return t;
}

constexpr std::array<signed char, 256> kWert = tabelle();

// Rounds up to whole mebibytes: 1 byte gives "1 MB", 2^20 + 1 bytes give "2 MB".
std::string mb(std::size_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

}  // namespace

// Six bits go in per character, and a byte comes out whenever eight are held; older bits shift off
// the top. Example: "TWE=" gives 18 bits, which make two bytes with 2 bits left over and one pad
// character.
std::optional<std::string> base64(std::string_view text) {
  std::string aus;
  aus.reserve(text.size() / 4 * 3);
  unsigned puffer = 0;
  int bits = 0;
  std::size_t fuellung = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++fuellung;
      continue;
    }
    const signed char w = kWert[static_cast<unsigned char>(c)];
    if (w < 0 || fuellung > 0) return std::nullopt;  // a stranger, or data after the padding
    puffer = (puffer << 6) | static_cast<unsigned>(w);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      aus += static_cast<char>((puffer >> bits) & 0xFF);
    }
  }
  // Left over: 0 bits, or 2 or 4 of a final group (with its padding, if any).
  if (fuellung > 2 || bits >= 6) return std::nullopt;
  return aus;
}

void nimm_inhalt(Anhang& h, std::string_view text, const std::vector<Anhang>& bisher) {
  std::size_t genommen = 0;
  // Only attachments that received content count, so refused or merely referenced ones leave the
  // limit untouched.
  for (const Anhang& a : bisher) genommen += a.inhalt.empty() ? 0 : 1;
  if (genommen >= kHoechstensAnhaenge) {
    h.nicht_gelesen = "mehr als " + std::to_string(kHoechstensAnhaenge) + " Anlagen";
    return;
  }
  // Estimated from the text length, blanks included, before any decoding takes place.
  if (text.size() / 4 * 3 > kGroessterAnhang) {
    h.nicht_gelesen = "größer als " + mb(kGroessterAnhang);
    return;
  }
  std::optional<std::string> inhalt = base64(text);
  if (!inhalt) {
    h.nicht_gelesen = "kein gültiges Base64";
    return;
  }
  if (inhalt->empty()) {
    h.nicht_gelesen = "leer";
    return;
  }
  h.inhalt = std::move(*inhalt);
}

}  // namespace einvoice::lesen
