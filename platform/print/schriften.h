// Font metrics for measuring texts as they will be printed.
//
// A face name resolves to a font file through fontconfig; FreeType reads the
// advance of every character from it once, in font units, without hinting and
// without kerning (the advances a printer driver lays out unhinted text with).
// The office's Windows faces are measured with their metric-compatible
// Liberation fonts, so the widths are those of the Windows faces:
//   "Times New Roman" -> Liberation Serif, "Arial" -> Liberation Sans,
//   "Courier New" and "Courier" -> Liberation Mono.
// A CSS family list ("\"Consolas\", monospace") is measured with its first
// family. A face that is not installed is measured with fontconfig's choice;
// `ersatz` then says so.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::print {

// The metrics of one font, independent of size.
struct Schriftmasse {
  std::string angefragt;  // the family asked for (after the list and the Windows names)
  std::string familie;    // the family measured (UTF-8), "" when no font could be opened
  std::string datei;      // its font file
  bool ersatz = false;    // `angefragt` is not installed; `familie` stands in for it
  int einheiten_pro_em = 0;
  // Advance of each code page 850 character in font units (0 for characters
  // the font lacks and for an unopened font).
  std::array<std::int32_t, 256> vorschub{};

  // The advance of a code page 850 text in font units: the sum of its
  // characters' advances.
  std::int64_t einheiten(std::string_view text) const {
    std::int64_t summe = 0;
    for (const char c : text) summe += vorschub[static_cast<unsigned char>(c)];
    return summe;
  }

  // The advance of `text` at `punkt` points, in millimetres (not rounded).
  double millimeter(std::string_view text, double punkt) const {
    if (einheiten_pro_em <= 0) return 0;
    return static_cast<double>(einheiten(text)) * punkt * (25.4 / 72.0) / einheiten_pro_em;
  }
};

// The metrics for a face name (code page 850). The first call for a name
// resolves and reads the font; later calls for that name find it in a cache
// and do no file access and no allocation. Never fails: when no font at all
// can be opened, the metrics have empty `familie` and all advances 0. Safe to
// call from several threads.
const Schriftmasse& schrift(std::string_view name);

// The family that a face name is looked up as: the first family of a CSS
// list, without quotes and blanks, with the Windows names above replaced by
// their Liberation fonts (code page 850 in, UTF-8 out).
std::string familie_fuer(std::string_view name);

// True for the generic CSS families (serif, sans-serif, monospace, ...) that
// stand for whatever the system chooses.
bool generische_familie(std::string_view familie);

}  // namespace plat::print
