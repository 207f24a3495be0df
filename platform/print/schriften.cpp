/*
 * Turns a face name into size-independent font metrics and keeps them for the whole run. schrift
 * locks the shared Speicher and answers a name it has seen from nach_name. Otherwise it maps the
 * name through familie_fuer and loads that family at most once into nach_familie via lade. lade
 * asks fontconfig for a file (suche) and reads the unscaled advances with FreeType
 * (lies_vorschuebe). The advances are indexed by code page 850 byte, so unicode_von_850 gives the
 * code point FreeType looks up for each byte. Entries are never removed, so references returned by
 * schrift stay valid.
 */
#include "platform/print/schriften.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/text/codepage.h"

// fontconfig keeps its cache for the whole run and never frees it; the leak
// checker of the sanitizer builds is told so in every program that measures
// fonts (the runner included), and keeps quiet about it on standard error.
// Weak, so that a program's own settings take their place; without a
// sanitizer nothing calls them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
  // print_suppressions=0 stops the checker from listing the suppressions it matched when the
  // program exits.
  return "print_suppressions=0";
}

namespace plat::print {
namespace {

// Lowers ASCII letters only; bytes above 0x7F pass unchanged, so every comparison built on it
// ignores case for ASCII only.
char klein(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool gleich_ohne_fall(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return klein(x) == klein(y); });
}

// Gives an empty view for a text of only blanks and tabs; otherwise a non-blank exists, so e is
// never npos here.
std::string_view ohne_blanks(std::string_view s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(a, e - a + 1);
}

// The first family of a CSS list: up to the first comma outside quotes,
// without blanks and enclosing quotes.
std::string_view erste_familie(std::string_view liste) {
  // A comma inside '...' or "..." does not end the family; an unclosed quote runs to the end of
  // the list. Example: " 'Arial' ,sans-serif" stops at index 9, trims to "'Arial'" and then strips
  // the quotes to "Arial".
  char quote = 0;
  std::size_t ende = liste.size();
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const char c = liste[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ',') {
      ende = i;
      break;
    }
  }
  std::string_view f = ohne_blanks(liste.substr(0, ende));
  // Only a matching pair is stripped ("'x\"" stays as it is), and blanks just inside the quotes
  // are trimmed again.
  if (f.size() >= 2 && (f.front() == '"' || f.front() == '\'') && f.back() == f.front())
    f = ohne_blanks(f.substr(1, f.size() - 2));
  return f;
}

// The Unicode code point of every code page 850 byte.
const std::array<std::uint32_t, 256>& unicode_von_850() {
  // A function-local static, built on the first call; each later call returns the same table.
  static const std::array<std::uint32_t, 256> tabelle = [] {
    std::array<std::uint32_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const std::string ein(1, static_cast<char>(b));
      // Each byte is converted on its own, so every entry holds exactly one character.
      const std::string u = text::convert_lossy(ein, text::CodePage::Cp850, text::CodePage::Utf8);
      // Decode the one UTF-8 character.
      std::uint32_t cp = 0;
      const auto* s = reinterpret_cast<const unsigned char*>(u.data());
      // Decodes a 1, 2 or 3 byte UTF-8 sequence by hand; a result of any other length, empty
      // included, leaves 0.
      if (u.size() == 1) {
        cp = s[0];
      } else if (u.size() == 2) {
        cp = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
      } else if (u.size() == 3) {
        cp = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
      }
      t[static_cast<std::size_t>(b)] = cp;
    }
    return t;
  }();
  return tabelle;
}

// gefunden is set only when fontconfig returned a file path. familie_passt is set when any family
// name of the match equals the request, ignoring ASCII case.
struct Fund {
  std::string datei;
  int index = 0;
  std::string familie;
  bool gefunden = false;
  bool familie_passt = false;
};

// fontconfig's best match for a family in the regular style.
Fund suche(const std::string& familie) {
  Fund f;
  // When fontconfig cannot start, the empty Fund makes lade produce metrics with no family and all
  // advances 0.
  if (!FcInit()) return f;
  FcPattern* muster = FcPatternCreate();
  if (!muster) return f;
  FcPatternAddString(muster, FC_FAMILY, reinterpret_cast<const FcChar8*>(familie.c_str()));
  FcPatternAddInteger(muster, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(muster, FC_SLANT, FC_SLANT_ROMAN);
  // The configuration's and the default substitutions fill in the pattern before matching, as
  // fontconfig expects before FcFontMatch.
  FcConfigSubstitute(nullptr, muster, FcMatchPattern);
  FcDefaultSubstitute(muster);
  FcResult ergebnis = FcResultNoMatch;
  // fontconfig returns its best match even for a family that is not installed, which is why
  // familie_passt is checked below.
  FcPattern* treffer = FcFontMatch(nullptr, muster, &ergebnis);
  FcPatternDestroy(muster);
  if (!treffer) return f;
  FcChar8* datei = nullptr;
  if (FcPatternGetString(treffer, FC_FILE, 0, &datei) == FcResultMatch && datei) {
    f.datei = reinterpret_cast<const char*>(datei);
    f.gefunden = true;
  }
  int index = 0;
  if (FcPatternGetInteger(treffer, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
  FcChar8* name = nullptr;
  // A match can carry several family names. The first is kept as the measured family, and any of
  // them can mark the request as matched.
  for (int i = 0; FcPatternGetString(treffer, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const std::string_view n(reinterpret_cast<const char*>(name));
    if (i == 0) f.familie = n;
    if (gleich_ohne_fall(n, familie)) f.familie_passt = true;
  }
  FcPatternDestroy(treffer);
  return f;
}

// Reads the advances of the code page 850 characters from a font file.
bool lies_vorschuebe(const Fund& fund, Schriftmasse& m) {
  FT_Library bibliothek = nullptr;
  if (FT_Init_FreeType(&bibliothek) != 0) return false;
  FT_Face face = nullptr;
  // index selects the face inside a font collection file.
  bool ok = FT_New_Face(bibliothek, fund.datei.c_str(), fund.index, &face) == 0;
  if (ok) {
    // With the Unicode charmap selected, FT_Get_Char_Index takes the code points from
    // unicode_von_850.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    m.einheiten_pro_em = face->units_per_EM;
    const auto& unicode = unicode_von_850();
    for (std::size_t b = 0; b < 256; ++b) {
      const FT_UInt glyphe = FT_Get_Char_Index(face, unicode[b]);
      FT_Fixed vorschub = 0;
      // FT_LOAD_NO_SCALE gives the advance in font units, the same units as units_per_EM. When the
      // call fails, the entry keeps the value it had before.
      if (FT_Get_Advance(face, glyphe, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &vorschub) == 0)
        m.vorschub[b] = static_cast<std::int32_t>(vorschub);
    }
    // A face reporting 0 units per em counts as unread, because millimeter would divide by it.
    ok = m.einheiten_pro_em > 0;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(bibliothek);
  return ok;
}

std::unique_ptr<Schriftmasse> lade(const std::string& familie) {
  auto m = std::make_unique<Schriftmasse>();
  m->angefragt = familie;
  const Fund fund = suche(familie);
  if (fund.gefunden && lies_vorschuebe(fund, *m)) {
    m->familie = fund.familie;
    m->datei = fund.datei;
    // ersatz is set only when no family name of the match equals the request and the request is
    // not generic. So "Gibt Es Nicht Grotesk" sets it, while "monospace" does not.
    m->ersatz = !fund.familie_passt && !generische_familie(familie);
  } else {
    // Reset, because lies_vorschuebe may have filled some advances before it failed.
    m->einheiten_pro_em = 0;
    m->vorschub.fill(0);
    m->ersatz = true;
  }
  return m;
}

// With is_transparent and std::equal_to<>, find takes a string_view directly, so a cached lookup
// builds no std::string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Speicher {
  std::mutex sperre;
  // By the name as asked; the metrics themselves are kept once per family.
  std::unordered_map<std::string, const Schriftmasse*, TextHash, std::equal_to<>> nach_name;
  // The unique_ptr keeps each Schriftmasse at a fixed address while the map grows, so pointers in
  // nach_name and references held by callers stay valid.
  std::map<std::string, std::unique_ptr<Schriftmasse>> nach_familie;
};

Speicher& speicher() {
  static Speicher s;
  return s;
}

}  // namespace

// Whole-name match only, with no list splitting: "Sans-Serif" is generic, "monospace, serif" is
// not.
bool generische_familie(std::string_view familie) {
  for (const std::string_view g :
       {"serif", "sans-serif", "sans", "monospace", "mono", "cursive", "fantasy", "system-ui"})
    if (gleich_ohne_fall(familie, g)) return true;
  return false;
}

std::string familie_fuer(std::string_view name) {
  const std::string_view f = erste_familie(name);
  // The Windows names are ASCII, so comparing them before the conversion to UTF-8 is enough.
  if (gleich_ohne_fall(f, "Times New Roman")) return "Liberation Serif";
  if (gleich_ohne_fall(f, "Arial")) return "Liberation Sans";
  if (gleich_ohne_fall(f, "Courier New") || gleich_ohne_fall(f, "Courier"))
    return "Liberation Mono";
  // All other names go from code page 850 to UTF-8, the encoding fontconfig patterns take.
  return text::convert_lossy(f, text::CodePage::Cp850, text::CodePage::Utf8);
}

const Schriftmasse& schrift(std::string_view name) {
  Speicher& s = speicher();
  // One lock covers both the lookup and the loading. A caller reading a new font holds up the
  // others, but no family is ever loaded twice.
  std::lock_guard<std::mutex> lock(s.sperre);
  if (const auto it = s.nach_name.find(name); it != s.nach_name.end()) return *it->second;

  const std::string familie = familie_fuer(name);
  // operator[] first inserts an empty pointer for a new family; the check then loads it once, and
  // later names of that family reuse it.
  auto& eintrag = s.nach_familie[familie];
  if (!eintrag) eintrag = lade(familie);
  // The name is cached exactly as given. A different spelling of the same family goes through
  // familie_fuer once more, then shares the entry.
  s.nach_name.emplace(std::string(name), eintrag.get());
  return *eintrag;
}

}  // namespace plat::print
