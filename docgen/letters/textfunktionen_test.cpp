/*
 * Tests the letter text functions against a prepared test case, and the expectations depend on
 * that case's default values: weekday Freitag, date 18.12.2026, time 14.3 and place St. Marien.
 * Each test first checks the default answer. It then sets case fields or run variables through
 * fall_ and checks that the new value takes over or falls back. The last test calls the same
 * functions by their template names through the expression evaluator, so the C++ entry points and
 * the named ones are pinned to the same results.
 */
#include "docgen/letters/textfunktionen.h"

#include <gtest/gtest.h>

#include "platform/expr/expr.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "testing/fall/testfall.h"

namespace docgen {
namespace {

namespace tb = plat::tables;
using plat::rt::Value;

// Unwraps the result of Datum::aus_ymd without checking, so it is meant only for valid dates such
// as the ones these tests pass.
plat::text::Datum datum(int j, int m, int t) { return *plat::text::Datum::aus_ymd(j, m, t); }

class Textfunktionen : public ::testing::Test {
 protected:
  // The case the functions read; every expectation that a test does not set itself comes from its
  // defaults.
  test::TestFall fall_;
};

TEST_F(Textfunktionen, EFzuXVergleichtGenauMitNachlaufendenBlanks) {
  // One case: the value of the case field best_art, the value searched for, and EFzuX's answer.
  // Only a byte-exact match, trailing blanks included, gives X, so "E " against "E" gives empty
  // text, and a nil or a number never matches.
  struct F {
    const char* feld;
    Value gesucht;
    const char* erwartet;
  };
  const std::vector<F> faelle = {
      {"E ", Value("E "), "X"}, {"E ", Value("E"), ""},   {"EF", Value("E"), ""},
      {"EF", Value("EF"), "X"}, {"EF", Value("EFX"), ""}, {"EF", Value(), ""},
      {"  ", Value("  "), "X"}, {"E ", Value(1), ""},
  };
  for (const F& f : faelle) {
    // Names the field and the searched value in a failure message, since all cases share one
    // EXPECT line.
    SCOPED_TRACE(std::string(f.feld) + "/" + plat::rt::als_text(f.gesucht));
    fall_.setze_fall("best_art", Value(f.feld));
    EXPECT_EQ(EFzuX(f.gesucht), f.erwartet);
  }
}

TEST_F(Textfunktionen, ZweiAlternativenNehmenDieErsteNichtLeere) {
  // TO2 names "friedhof" (empty), TO4 "messewo".
  EXPECT_EQ(EF_Friedhof().text(), "St. Marien                    ");
  // Once the first alternative holds text it wins, padded to the same width as the fallback.
  fall_.setze_fall("friedhof", Value("Ohlsdorf"));
  EXPECT_EQ(EF_Friedhof().text(), "Ohlsdorf                      ");

  // A blank date in TD2 falls back to TD4, also when that is blank too.
  EXPECT_EQ(EF_Datum().datum(), datum(2026, 12, 18));
  // Emptying messedat while trauerdat is still blank leaves both alternatives blank, and the blank
  // date comes back as the result.
  fall_.setze_fall("messedat", Value(plat::text::Datum()));
  EXPECT_TRUE(EF_Datum().datum().leer());
  fall_.setze_fall("trauerdat", Value(datum(2026, 12, 19)));
  EXPECT_EQ(EF_Datum().datum(), datum(2026, 12, 19));

  // By default the time comes from the second alternative as the number 14.3; a text in uhrzeit
  // takes over and is returned as text.
  EXPECT_EQ(EF_Uhrzeit().zahl(), 14.3);
  fall_.setze_fall("uhrzeit", Value("11:00"));
  EXPECT_EQ(EF_Uhrzeit().text(), "11:00");

  // A name that names no field counts as empty text.
  fall_.setze_variable("TZ2", "gibtsnicht");
  EXPECT_EQ(EF_Uhrzeit().zahl(), 14.3);
  fall_.setze_variable("TZ4", "auchnicht");
  EXPECT_EQ(EF_Uhrzeit().text(), "");
}

TEST_F(Textfunktionen, EFWochentagAusDemObjekt) {
  EXPECT_EQ(EF_Wochentag().text(), "Freitag");
  // TW2 is read as a member of the object in the variable oBest; an object without it, or a value
  // that is not an object, yields empty text.
  auto best = std::make_shared<plat::rt::Object>();
  best->members["TW2"] = Value("Montag");
  fall_.setze_variable("oBest", Value(best));
  EXPECT_EQ(EF_Wochentag().text(), "Montag");
  fall_.setze_variable("oBest", Value(std::make_shared<plat::rt::Object>()));
  EXPECT_EQ(EF_Wochentag().text(), "");
  fall_.setze_variable("oBest", Value("kein Objekt"));
  EXPECT_EQ(EF_Wochentag().text(), "");
}

// Reads the aGruen list that GruenBetraege leaves behind as text lines; it dereferences the
// variable unchecked, so call it only after GruenBetraege has run.
std::vector<std::string> gruen() {
  const Value* g = plat::rt::finde_variable("aGruen");
  std::vector<std::string> r;
  for (const Value& v : *g->liste()) r.push_back(v.text());
  return r;
}

TEST_F(Textfunktionen, GruenBetraegeSummiertJePositionUndLaesstAllesWieEsWar) {
  // Postings are case number, code, amount and an empty last field. Only case 4711 and lower-case
  // codes g1 to gh count, so the 4712 posting, x5 and G2 leave no trace, and the two g1 amounts
  // add up to 150.
  fall_.setze_posten({{4711, "g1", 100, ""},
                      {4711, "g1", 50, ""},
                      {4712, "g1", 999, ""},
                      {4711, "ga", 20, ""},
                      {4711, "x5", 7, ""},
                      {4711, "g0", 3, ""},    // no position: skipped
                      {4711, "gz", 4, ""},    // beyond 17: skipped
                      {4711, "gh", 1.5, ""},  // booked to the total itself
                      {4711, "gg", 1234567.891, ""},
                      {4711, "G2", 9, ""}});
  // Selects work area 5 and moves table 3 to record 3, so the checks below can show that
  // GruenBetraege puts both back.
  tb::waehle(5);
  tb::tabelle(3)->gehe_zu(3);
  EXPECT_EQ(GruenBetraege(), "");
  EXPECT_EQ(tb::gewaehlt(), 5);
  EXPECT_EQ(tb::tabelle(3)->recno(), 3);

  // Default call: 17 lines, each 13 characters wide and padded with underscores. g1 lands at index
  // 0, ga at 9 and gg at 15, and gh at 16, the total line, which adds its own 1.50 to 150 + 20 +
  // 1234567.89.
  std::vector<std::string> erwartet(17, "_________0.00");
  erwartet[0] = "_______150.00";
  erwartet[9] = "________20.00";
  erwartet[15] = "_1,234,567.89";
  erwartet[16] = "_1,234,739.39";  // 150 + 20 + 1234567.89 + 1.50
  EXPECT_EQ(gruen(), erwartet);

  // With fill character * and 11 positions, the last line becomes the total and postings beyond it
  // (gg, gh) drop out, so it shows 150 + 20 = 170.00.
  GruenBetraege(Value("*"), Value(11));
  const auto g = gruen();
  ASSERT_EQ(g.size(), 11u);
  EXPECT_EQ(g[0], "*******150.00");
  EXPECT_EQ(g[9], "********20.00");
  EXPECT_EQ(g[10], "*******170.00");
}

TEST_F(Textfunktionen, AkommaBVerbindetBisZumErstenFehlendenWert) {
  // The list form trims each text's trailing blanks. The argument form stops at the first nil, so
  // D after the missing third value is lost, and numbers and dates go through TrimVT.
  const Value liste = Value::liste({Value("Rot  "), Value("Blau")});
  EXPECT_EQ(AkommaB(liste), "Rot, Blau");
  EXPECT_EQ(AkommaB(Value::liste({})), "");
  EXPECT_EQ(AkommaB(Value("A"), Value("B"), Value(), Value("D")), "A, B");
  EXPECT_EQ(AkommaB(Value("A")), "A");
  EXPECT_EQ(AkommaB(Value("A  "), Value(25), Value(datum(2026, 12, 18))), "A, 25, 18.12.2026");
}

TEST_F(Textfunktionen, TrimVTFormatiertTexteZahlenUndDaten) {
  struct F {
    std::vector<Value> args;
    const char* erwartet;
  };
  const Value d = Value(datum(2026, 3, 5));  // a Thursday
  // Arguments are xVar, nL, nD, cN and cE. nL 1 takes the first word and 2 the rest; a text
  // without a blank gives empty text or the whole text. nD spaces out the letters. cN 1 to 7
  // frames the trimmed text in bold (1), underline (2) and italic (4) tags, digit texts counting
  // as numbers, while 8 only right-trims. For 25, 6, 2 the text 25.00 is one short of width 6, so
  // one * goes in front before the ending.
  const std::vector<F> faelle = {
      {{"Haus Garten Hof", 1}, "Haus"},
      {{"Haus Garten Hof", 2}, "Garten Hof"},
      {{"Haus", 1}, ""},
      {{"Haus", 2}, "Haus"},
      {{"Haus", 0, 1}, "H a u s"},
      {{"Haus", 0, 2}, "H  a  u  s"},
      {{" Haus ", 0, 0, 5}, "<b><i>Haus</i></b>"},
      {{" Haus ", "0", "0", "1"}, "<b>Haus</b>"},
      {{" Haus ", 0, 0, 2}, "<u>Haus</u>"},
      {{" Haus ", 0, 0, 3}, "<b><u>Haus</u></b>"},
      {{" Haus ", 0, 0, 6}, "<u><i>Haus</i></u>"},
      {{" Haus ", 0, 0, 7}, "<b><u><i>Haus</i></u></b>"},
      {{" Haus ", 0, 0, 8}, " Haus"},
      {{"Rot  "}, "Rot"},
      {{25, 6, 2, "*", " EUR"}, "*25.00 EUR"},
      {{25, 6, 2}, "25.00"},
      {{25}, "25"},
      {{Value::berechnet(2.5, 1)}, "2.5"},
      {{-3.456, 8, 1}, "-3.5"},
      {{d}, "05.03.2026"},
      {{d, 2}, "5. M\x84rz 2026"},
      {{d, 3}, "Donnerstag, 05.03.2026"},
      {{d, 3, " den "}, "Donnerstag den 05.03.2026"},
      {{d, 4}, "Donnerstag, 5. M\x84rz 2026"},
      {{Value(datum(2026, 12, 24)), 4}, "Donnerstag, 24. Dezember 2026"},
      {{Value(plat::text::Datum()), 4},
       "  .  .    "},  // the blank date as the date format shows it
      {{true}, ""},
      {{}, ""},
      {{Value::liste({Value("a")})}, ""},
  };
  for (const F& f : faelle) {
    auto a = f.args;
    // Fills the unused argument slots with default-constructed Values so every case can go through
    // one five-argument call.
    a.resize(5);
    SCOPED_TRACE(plat::rt::als_text(a[0]) + " " + plat::rt::als_text(a[1]));
    EXPECT_EQ(TrimVT(a[0], a[1], a[2], a[3], a[4]), f.erwartet);
  }
}

TEST_F(Textfunktionen, TrimVTMitArgumentlisteAlsText) {
  // The frame holds cVariable and cSelbst for this test; TrimVT writes the evaluated call text
  // into cVariable.
  plat::rt::Rahmen lauf;
  lauf.erzeuge("cVariable", "(TrimVT('(1->vorname, 0, 0, 1)'))");
  // A text in parentheses is taken as an argument list: it is evaluated as TrimVT(1->vorname, 0,
  // 0, 1), which frames the first name in bold.
  EXPECT_EQ(TrimVT(Value("(1->vorname, 0, 0, 1)")), "<b>Karl</b>");
  EXPECT_EQ(plat::rt::finde_variable("cVariable")->text(), "TrimVT(1->vorname, 0, 0, 1)");
  // A list that names itself ends.
  lauf.erzeuge("cSelbst", "(cSelbst)");
  // cSelbst evaluates to its own list, so each evaluation calls TrimVT again until the depth limit
  // cuts it off with empty text.
  EXPECT_EQ(TrimVT(Value("(cSelbst)")), "");
}

TEST_F(Textfunktionen, TrauerfeierAusDemFallOderAusDenArgumenten) {
  // The default sentence takes weekday, date, time and place from the case.
  const std::string anfang = "Die Trauerfeier ist am Freitag, dem 18.12.2026, um 14.30 Uhr in der ";
  EXPECT_EQ(Trauerfeier(), anfang + "Kirche St. Marien.");
  // A fifth argument replaces the word Kirche in front of the place.
  EXPECT_EQ(Trauerfeier({}, {}, {}, {}, Value("Kapelle")), anfang + "Kapelle St. Marien.");
  // The number 9.5 is written with two decimals in a five-character field, hence the blank before
  // 9.50; the place below is trimmed and gets no word in front.
  fall_.setze_fall("messezeit", Value(9.5));
  fall_.setze_fall("messewo", Value("  Friedhofskapelle Ohlsdorf "));
  EXPECT_EQ(Trauerfeier(),
            "Die Trauerfeier ist am Freitag, dem 18.12.2026, um  9.50 Uhr in der Friedhofskapelle "
            "Ohlsdorf.");
  // Given arguments are trimmed and override the case; a blank fifth argument still gives Kirche.
  EXPECT_EQ(
      Trauerfeier(Value(" Montag "), Value(datum(2027, 1, 4)), Value(11.0), Value(" San Michele "),
                  Value("  ")),
      "Die Trauerfeier ist am Montag, dem 04.01.2027, um 11.00 Uhr in der Kirche San Michele.");
  // Texts stand as given: the time 11 Uhr still gets Uhr appended, and st. Ansgar gets no Kirche
  // in front.
  EXPECT_EQ(Trauerfeier(Value("Mo"), Value("4.1."), Value("11 Uhr"), Value("st. Ansgar")),
            "Die Trauerfeier ist am Mo, dem 4.1., um 11 Uhr Uhr in der st. Ansgar.");
}

TEST_F(Textfunktionen, VorlagenRufenSieBeimNamen) {
  // Each expression calls a function by the name templates use; the empty slots in the Trauerfeier
  // call act as omitted arguments, and GruenBetraege answers with empty text.
  const std::vector<std::pair<const char*, const char*>> faelle = {
      {"EFzuX('E ')", "X"},
      {"TrimVT(25, 6, 2, '*', ' EUR')", "*25.00 EUR"},
      {"AkommaB('A', 'B')", "A, B"},
      {"Trauerfeier(, , , , 'Kapelle')",
       "Die Trauerfeier ist am Freitag, dem 18.12.2026, um 14.30 Uhr in der Kapelle St. Marien."},
      {"GruenBetraege()", ""},
  };
  for (const auto& [ausdruck, erwartet] : faelle) {
    SCOPED_TRACE(ausdruck);
    EXPECT_EQ(plat::expr::auswerten(ausdruck).text(), erwartet);
  }
}

}  // namespace
}  // namespace docgen
