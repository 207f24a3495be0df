#include "docgen/layout/behaelter.h"

#include <algorithm>

namespace docgen::layout {
namespace {

constexpr std::array<std::string_view, Behaelter::kAnzahl> kMuster = {
    "</div>",      "</font></div>", "\" /></div>",       "</textarea></div>",
    "</textarea>", "<TEXTAREA",     "text-align:center", "text-align:right",
    "<div ",       "width:",        ";width:",           ";height:",
    "left:",       "value=\"",
};

// The first position from which an occurrence of a pattern of `laenge`
// characters can touch position `pos`.
std::size_t beruehrt_ab(std::size_t pos, std::size_t laenge) {
  return pos + 1 >= laenge ? pos + 1 - laenge : 0;
}

}  // namespace

std::string_view Behaelter::muster(Marke m) { return kMuster[m]; }

Behaelter::Behaelter(std::string& text) : text_(text) { finde(0, text_.size()); }

void Behaelter::finde(std::size_t von, std::size_t bis) {
  for (std::size_t m = 0; m < kAnzahl; ++m) {
    const std::string_view mu = kMuster[m];
    if (von >= text_.size()) continue;
    // Occurrences that begin before `bis` may reach past it.
    const std::string_view bereich =
        std::string_view(text_).substr(von, std::min(text_.size(), bis + mu.size() - 1) - von);
    std::vector<std::size_t> neu;
    for (std::size_t k = bereich.find(mu); k != std::string_view::npos; k = bereich.find(mu, k + 1))
      neu.push_back(von + k);
    if (neu.empty()) continue;
    auto& v = stellen_[m];
    v.insert(std::lower_bound(v.begin(), v.end(), von), neu.begin(), neu.end());
  }
}

void Behaelter::anfuegen(std::string_view s) {
  const std::size_t alt = text_.size();
  text_.append(s);
  // Occurrences may begin in the old text and end in the new one.
  for (std::size_t m = 0; m < kAnzahl; ++m) {
    const std::string_view mu = kMuster[m];
    auto& v = stellen_[m];
    for (std::size_t k = text_.find(mu, alt + 1 >= mu.size() ? alt + 1 - mu.size() : 0);
         k != std::string::npos; k = text_.find(mu, k + 1))
      v.push_back(k);
  }
}

void Behaelter::ersetzen(std::size_t pos, std::size_t n, std::string_view neu) {
  pos = std::min(pos, text_.size());
  n = std::min(n, text_.size() - pos);
  const std::ptrdiff_t verschub =
      static_cast<std::ptrdiff_t>(neu.size()) - static_cast<std::ptrdiff_t>(n);
  for (std::size_t m = 0; m < kAnzahl; ++m) {
    auto& v = stellen_[m];
    // Occurrences that touch the replaced part go; those after it move.
    const auto von = std::lower_bound(v.begin(), v.end(), beruehrt_ab(pos, kMuster[m].size()));
    const auto bis = std::lower_bound(von, v.end(), pos + n);
    for (auto it = bis; it != v.end(); ++it)
      *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + verschub);
    v.erase(von, bis);
  }
  text_.replace(pos, n, neu);
  // New occurrences begin where one can touch the new part; later ones were
  // there before and have moved.
  for (std::size_t m = 0; m < kAnzahl; ++m) {
    const std::string_view mu = kMuster[m];
    const std::size_t von = beruehrt_ab(pos, mu.size());
    const std::size_t bis = pos + neu.size();
    if (bis <= von) continue;
    const std::string_view bereich =
        std::string_view(text_).substr(von, std::min(text_.size(), bis + mu.size() - 1) - von);
    std::vector<std::size_t> gefunden;
    for (std::size_t k = bereich.find(mu); k != std::string_view::npos && von + k < bis;
         k = bereich.find(mu, k + 1))
      gefunden.push_back(von + k);
    if (gefunden.empty()) continue;
    auto& v = stellen_[m];
    v.insert(std::lower_bound(v.begin(), v.end(), von), gefunden.begin(), gefunden.end());
  }
}

}  // namespace docgen::layout
