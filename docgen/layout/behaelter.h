// The container text that a layout run appends its markup to, with the last
// position of each marker the markup rules look for ("</div>", "width:", ...)
// kept up to date as the text changes. The rules ask for the last occurrence
// of a marker after every field; searching the whole text for a marker that
// is absent would make a run quadratic in the number of fields. Changes come
// at the end of the text (a new field) or inside the field written last, so
// keeping the positions costs time in proportion to the changed part only.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace docgen::layout {

class Behaelter {
 public:
  enum Marke {
    kDivEnde,             // "</div>"
    kFontDivEnde,         // "</font></div>"
    kEingabeEnde,         // "\" /></div>" (the end of an input field)
    kTextbereichDivEnde,  // "</textarea></div>"
    kTextbereichEnde,     // "</textarea>"
    kTextbereichAnfang,   // "<TEXTAREA"
    kZentriert,           // "text-align:center"
    kRechts,              // "text-align:right"
    kDivAnfang,           // "<div "
    kBreite,              // "width:"
    kSemikolonBreite,     // ";width:"
    kSemikolonHoehe,      // ";height:"
    kLinks,               // "left:"
    kWert,                // "value=\""
    kAnzahl
  };
  static std::string_view muster(Marke m);

  // Works on `text` (which it does not own) and finds the markers it holds.
  explicit Behaelter(std::string& text);

  const std::string& text() const { return text_; }

  // 1-based position of the last occurrence of the marker; 0 when none.
  std::size_t letzte(Marke m) const {
    const auto& v = stellen_[m];
    return v.empty() ? 0 : v.back() + 1;
  }

  void anfuegen(std::string_view s);
  // Replaces `n` characters from 0-based `pos` (clamped to the text) by `neu`.
  void ersetzen(std::size_t pos, std::size_t n, std::string_view neu);
  void einfuegen(std::size_t pos, std::string_view neu) { ersetzen(pos, 0, neu); }

 private:
  // Adds the occurrences that begin in [von, bis) (0-based), in order.
  void finde(std::size_t von, std::size_t bis);

  std::string& text_;
  std::array<std::vector<std::size_t>, kAnzahl> stellen_;  // ascending, 0-based
};

}  // namespace docgen::layout
