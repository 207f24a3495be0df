/*
 * Checks Behaelter's kept marker positions against a plain rfind after each change. Random
 * appends, inserts and replacements use pieces that can form a marker where they meet or break one
 * when they are cut.
 */
#include "docgen/layout/behaelter.h"

#include <gtest/gtest.h>

#include <random>

namespace docgen::layout {
namespace {

// The last position of every marker, as a plain search of the whole text
// finds it, after every change.
void pruefe(const Behaelter& b, const std::string& wie) {
  // letzte is 1-based with 0 for none, so a found rfind position k must equal k + 1.
  for (int m = 0; m < Behaelter::kAnzahl; ++m) {
    const auto marke = static_cast<Behaelter::Marke>(m);
    const auto k = b.text().rfind(Behaelter::muster(marke));
    ASSERT_EQ(b.letzte(marke), k == std::string::npos ? 0 : k + 1)
        << Behaelter::muster(marke) << " nach " << wie << " in\n"
        << b.text();
  }
}

TEST(Behaelter, KnowsTheLastMarkersThroughAppendsAndRewrites) {
  // Pieces that make and break markers when they meet or are cut.
  const std::vector<std::string> stuecke = {"</div>",
                                            "</font></div>",
                                            "\" /></div>",
                                            "</textarea></div>",
                                            "<TEXTAREA",
                                            "<div ",
                                            "text-align:center",
                                            "text-align:right;",
                                            "width:",
                                            ";width:",
                                            ";height:",
                                            "left:",
                                            "value=\"",
                                            "</",
                                            "div>",
                                            "\"",
                                            " /></",
                                            "<",
                                            ">",
                                            "x",
                                            "width",
                                            ":",
                                            ";",
                                            "text-align:"};
  // The fixed seed makes a failing sequence of changes repeat on every run.
  std::mt19937 zufall(4711);
  const auto stueck = [&] { return stuecke[zufall() % stuecke.size()]; };

  std::string text = "<div style=\"left:1cm;width:2cm;height:0.5cm;\" >x</div>";
  Behaelter b(text);
  pruefe(b, "Anfang");
  for (int i = 0; i < 3000; ++i) {
    std::string neu;
    // n runs from 3 down to 0, so each change adds one to four pieces.
    for (int n = static_cast<int>(zufall() % 4); n >= 0; --n) neu += stueck();
    // pos may equal the text's size, so changes at the very end are tested.
    const std::size_t pos = text.empty() ? 0 : zufall() % (text.size() + 1);
    // The length may run past the end of the text, which tests ersetzen's clamping.
    const std::size_t laenge = zufall() % 12;
    std::string wie;
    switch (zufall() % 3) {
      case 0:
        b.anfuegen(neu);
        wie = "anfuegen " + neu;
        break;
      case 1:
        b.einfuegen(pos, neu);
        wie = "einfuegen " + std::to_string(pos) + " " + neu;
        break;
      default:
        b.ersetzen(pos, laenge, neu);
        wie = "ersetzen " + std::to_string(pos) + "+" + std::to_string(laenge) + " " + neu;
    }
    pruefe(b, wie);
    // Stops at the first failure, so the log names the one change that broke the positions.
    if (HasFatalFailure()) return;
    // Keeps the text bounded and also tests a large deletion at the start, which moves every later
    // position.
    if (text.size() > 4000) b.ersetzen(0, 2000, "");
  }
}

TEST(Behaelter, FindsWhatTheTextHeldBefore) {
  std::string text = "<div a>1</div><div b>2</div>value=\"x\" /></div>";
  const Behaelter b(text);
  // The second "<div " starts at 0-based 14, which is 15 in 1-based counting.
  EXPECT_EQ(b.letzte(Behaelter::kDivAnfang), 15u);
  // The ten-character end of an input field sits at the text's end, so its 1-based position is
  // size − 10 + 1.
  EXPECT_EQ(b.letzte(Behaelter::kEingabeEnde), text.size() - 9);
  EXPECT_EQ(b.letzte(Behaelter::kTextbereichEnde), 0u);
}

}  // namespace
}  // namespace docgen::layout
