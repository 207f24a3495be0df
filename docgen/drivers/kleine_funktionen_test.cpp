/*
 * Tests the small driver helpers on the fixture's case. SucheInDatei searches one field of a work
 * area's table for a piece of text and answers "ja" or "nein", and it must leave the selected work
 * area and the table's record where they were. OhnePrompt returns what follows a separator,
 * trimmed, and NeuesFormular gives back its argument as text.
 */
#include "docgen/drivers/kleine_funktionen.h"

#include <gtest/gtest.h>

#include "platform/tables/arbeitsbereiche.h"
#include "testing/fall/testfall.h"

namespace docgen {
namespace {

namespace tb = plat::tables;
using plat::rt::Value;

// The fixture is only the test case, whose tables and items the searches go through.
class KleineFunktionen : public ::testing::Test {
 protected:
  test::TestFall fall_;
};

TEST_F(KleineFunktionen, SucheInDateiFindetNurPostenDesFalls) {
  struct F {
    Value bereich;
    Value feld;
    Value inhalt;
    const char* erwartet;
  };
  // The area may be a number, a table name such as "POSTEN", or empty.
  const std::vector<F> faelle = {
      {3, "bezeichn", "sarg", "ja"},  // "Eichensarg", case ignored
      {3, "BEZEICHN", "EICHEN", "ja"},
      {3, "bezeichn", "Kranz", "ja"},     // found after the first record of the case
      {3, "bezeichn", "Kiefer", "nein"},  // an item of another case
      {3, "bezeichn", "Urne", "nein"},
      {3, "gibtsnicht", "sarg", "nein"},
      {"POSTEN", "neu", "GA", "ja"},
      {Value(), "bezeichn", "porto", "ja"},  // work area 3 by default
      {5, "name1", "Kirche", "nein"},        // the address table has no such order field
  };
  for (const F& f : faelle) {
    SCOPED_TRACE(plat::rt::als_text(f.feld) + " " + plat::rt::als_text(f.inhalt));
    // Area 5 is selected and area 3 is put on record 2 before each call, so the two checks after
    // the call show that the search restores both, also when it answers "nein" or the field is
    // unknown.
    tb::waehle(5);
    tb::tabelle(3)->gehe_zu(2);
    EXPECT_EQ(SucheInDatei(f.bereich, f.feld, f.inhalt), f.erwartet);
    EXPECT_EQ(tb::gewaehlt(), 5);
    EXPECT_EQ(tb::tabelle(3)->recno(), 2);
  }
}

TEST_F(KleineFunktionen, SucheInDateiOhnePostenUndMitUmlauten) {
  fall_.setze_posten({{4711, "g1", 10, "Sarg aus Eiche, gefr\x84st"}, {4712, "g1", 9, "Urne"}});
  // The item holds the letter in lower case and the search text holds it in upper case, and the
  // search is still expected to match.
  EXPECT_EQ(SucheInDatei(3, "bezeichn", "GEFR\x8EST"), "ja");
  EXPECT_EQ(SucheInDatei(3, "bezeichn", "urne"), "nein");
  // Without an index the table is gone through.
  tb::tabelle(3)->setze_index(nullptr);
  EXPECT_EQ(SucheInDatei(3, "bezeichn", "SARG"), "ja");
  EXPECT_EQ(SucheInDatei(3, "bezeichn", "urne"), "nein");
  // With no items at all, nothing is found.
  fall_.setze_posten({});
  EXPECT_EQ(SucheInDatei(3, "bezeichn", "sarg"), "nein");
}

TEST_F(KleineFunktionen, OhnePromptUndNeuesFormular) {
  // Only the first separator splits: "Zeit: 11:00 " keeps "11:00". Text without a separator comes
  // back trimmed, and a prompt with nothing after it gives "".
  EXPECT_EQ(OhnePrompt("Name: Rot"), "Rot");
  EXPECT_EQ(OhnePrompt("Rot"), "Rot");
  EXPECT_EQ(OhnePrompt("  Rot  "), "Rot");
  EXPECT_EQ(OhnePrompt("a-b", "-"), "b");
  EXPECT_EQ(OhnePrompt("Zeit: 11:00 "), "11:00");
  EXPECT_EQ(OhnePrompt("Ort => Hamburg", "=>"), "Hamburg");
  EXPECT_EQ(OhnePrompt("Name:"), "");
  EXPECT_EQ(OhnePrompt(), "");

  EXPECT_EQ(NeuesFormular(Value("Seite2.png")).text(), "Seite2.png");
  EXPECT_EQ(NeuesFormular().text(), "");
}

}  // namespace
}  // namespace docgen
