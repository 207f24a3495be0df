// FontBreite: text widths with the printed face's metrics (platform/print).
#include <cmath>
#include <mutex>
#include <set>

#include "docgen/layout/masse.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/expr/fehler.h"
#include "platform/print/schriften.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace docgen {
namespace {

constexpr std::array<std::string_view, 6> kMarken = {"<b>", "<u>", "<i>", "</b>", "</u>", "</i>"};

bool hat_oeffnende_marke(std::string_view s) {
  return s.find("<b>") != std::string_view::npos || s.find("<u>") != std::string_view::npos ||
         s.find("<i>") != std::string_view::npos;
}

// Removes the marks as the measurement always did: while an opening mark is
// left, the first occurrence of each of the six marks goes, in their order. A
// closing mark without an opening one therefore stays and is measured.
std::string ohne_marken(std::string_view text) {
  std::string s(text);
  while (hat_oeffnende_marke(s)) {
    for (const std::string_view m : kMarken)
      if (const auto k = s.find(m); k != std::string::npos) s.erase(k, m.size());
  }
  return s;
}

// Says once per run which face stood in for one that is not installed.
void ersatz_melden(const plat::print::Schriftmasse& s) {
  static std::mutex sperre;
  static std::set<const plat::print::Schriftmasse*> gemeldet;
  std::lock_guard<std::mutex> lock(sperre);
  if (!gemeldet.insert(&s).second) return;
  namespace tx = plat::text;
  // Font names come from the system in UTF-8.
  const auto name850 = [](const std::string& utf8) {
    return tx::convert_lossy(utf8, tx::CodePage::Utf8, tx::CodePage::Cp850);
  };
  if (s.familie.empty()) {
    plat::expr::protokolliere(plat::text::cp850("FontBreite: keine Schrift für \"") +
                              name850(s.angefragt) + "\" gefunden, Breiten sind 0");
  } else {
    plat::expr::protokolliere("FontBreite: die Schrift \"" + name850(s.angefragt) +
                              "\" ist nicht installiert, gemessen mit \"" + name850(s.familie) +
                              "\"");
  }
}

}  // namespace

double FontBreite(std::string_view cFontName, std::string_view cFontPt,
                  std::optional<std::string_view> cBuchstabe) {
  const double punkt = val(cFontPt);
  std::string_view text = cBuchstabe ? *cBuchstabe : std::string_view(" ");
  std::string ohne;
  if (text.find('<') != std::string_view::npos && hat_oeffnende_marke(text)) {
    ohne = ohne_marken(text);
    text = ohne;
  }

  const plat::print::Schriftmasse& s = plat::print::schrift(cFontName);
  if (s.ersatz) ersatz_melden(s);
  if (punkt <= 0 || s.einheiten_pro_em <= 0 || text.empty()) return 0;

  // One character is measured ten times over, so that the width in tenths of
  // a millimetre divided by 100 is its width in millimetres.
  const double einheiten =
      text.size() == 1 ? 10.0 * s.einheiten(text) : static_cast<double>(s.einheiten(text));
  const double zehntel_mm = std::round(einheiten * punkt * 254.0 / (72.0 * s.einheiten_pro_em));
  return zehntel_mm / 100;
}

}  // namespace docgen
