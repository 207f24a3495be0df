// The layout loop in the process, on a test case: cutting, values, faults,
// font and page directives, run variables, the progress bar and the returned
// text. The markup of every field case is checked by the golden files in
// tests/layout through the runner.
#include "docgen/layout/variposition.h"

#include <gtest/gtest.h>

#include "platform/expr/expr.h"
#include "platform/expr/fehler.h"
#include "platform/runtime/variablen.h"
#include "testing/fall/testfall.h"

namespace docgen {
namespace {

// The opening of a text division in Courier New 10 pt, 0.5cm lines, "PDF".
std::string text_div(const std::string& top, const std::string& left, const std::string& breite) {
  return "<div style=\"position:absolute;top:" + top + ";left:" + left + ";width:" + breite +
         ";height:0.5cm;background-color:rgba(255,255,255,0.01);border:none;font-size:8pt;"
         "font-family:Courier New;\" >";
}

class VariPositionTest : public ::testing::Test {
 protected:
  VariPositionTest() {
    fall_.setze_variable("cAusfuell", "PDF");
    fall_.setze_variable("cName", "Garten");
  }

  std::string layout(const std::string& definition, std::string* zurueck = nullptr) {
    std::string container;
    const std::string r = VariPosition_1(definition, container, "Courier New", "10", "", "0.5cm");
    if (zurueck) *zurueck = r;
    return container;
  }

  test::TestFall fall_;
};

TEST_F(VariPositionTest, AFieldStartsAtItsPositionOnTheTopOfItsWritingLine) {
  // x 250 = 2.5 cm; y 1200 less the line height of 5 mm = 1150; the box sits
  // on the line's lower edge: 1150 + (0.5 - 0.423) * 100 = 1157.7 -> 11.58cm.
  // Width: "Garten" and one blank, 7 * 1229/2048 em at 10 pt = 14.8 mm.
  std::string text;
  EXPECT_EQ(layout("Name: $(cName,250,1200) Ende", &text),
            text_div("11.58cm", "2.50cm", "1.48cm") + "Garten</div>");
  EXPECT_EQ(text, "Name: Garten Ende");
}

TEST_F(VariPositionTest, TheEdgeCasesOfTheGrammar) {
  struct Fall {
    std::string definition, markup_teil;
  };
  for (const Fall& f : std::vector<Fall>{
           // An empty fill-in box 15 cm wide.
           {"$(1500,250,1200) ", "left:2.50cm;width:15cm;height:0.5cm;padding-bottom:0px;"},
           // An empty text area 30 cm wide, 5 cm high ("with its blanks").
           {"$(500,3000,250,1200) ", "width:30cm;height:         5cm;\"><TEXTAREA"},
           // A text area 30 cm wide, 5 cm high holding the value; its lower
           // edge on the line's: 11.5 + 0.5 - 5 = 7 cm.
           {"$(cName,500,3000,250,1200) ",
            "<div style=\"position:absolute;top:7cm;left:2.50cm;width:30cm;height:5cm;\">"},
           {"$(cName,500,3000,250,1200) ", "overflow:hidden;\">Garten</textarea></div>"},
           // A box width: an input field holding the value.
           {"$(cName,300,250,1200) ", "width:3cm;height:0.423cm !important;"},
           {"$(cName,300,250,1200) ", "value=\"Garten\" /></div>"},
           // Fields, functions, quoted texts and code blocks before the suffix.
           {"$(TRIM(1->name),250,1200) ", ">Musterfrau</div>"},
           {"$(1->vorname,250,1200) ", ">Karl</div>"},
           {"$('Hof',250,1200) ", ">Hof</div>"},
           {"$(IIf(.T.,'ja','nein'),250,1200) ", ">ja</div>"},
           {"$({||cName + '!'},250,1200) ", ">Garten!</div>"},
           {"$({||1->auftrnr + 1},250,1200) ", ">4712</div>"},
           {"$(1->betrag,250,1200) ", ">150.00</div>"},
       }) {
    SCOPED_TRACE(f.definition);
    const std::string m = layout(f.definition);
    EXPECT_NE(m.find(f.markup_teil), std::string::npos) << m;
    EXPECT_TRUE(fall_.benutzer().meldungen().empty());
  }
}

TEST_F(VariPositionTest, AValueWithoutPositionContinuesThePreviousField) {
  // The division grows by "KarlW": 5 * 1229/2048 em at 10 pt = 10.6 mm.
  EXPECT_EQ(layout("$(cName,250,1200) $(1->vorname) "),
            text_div("11.58cm", "2.50cm", "2.54cm") + "Garten Karl</div>");
}

TEST_F(VariPositionTest, FaultyPlaceholdersGiveAMessageAndNoField) {
  std::string text;
  const std::string m = layout("A $(cGibtEsNicht,250,1200) B $(cName,250,1300) C", &text);
  EXPECT_EQ(fall_.benutzer().meldungen(),
            std::vector<std::string>{"Fehler bei der Variablen:cGibtEsNicht"});
  EXPECT_EQ(text, "A X X X X X B Garten C");
  EXPECT_EQ(m, text_div("12.58cm", "2.50cm", "1.48cm") + "Garten</div>");
}

TEST_F(VariPositionTest, AFaultyPlaceholderNeverSwallowsTheFieldsAfterIt) {
  // The block's quoted result is longer than the placeholder and no valid
  // expression: only the placeholder itself becomes "X X X X X".
  fall_.setze_variable("cLang", "O'Neill von und zu Hohenlohe-Schillingsfuerst");
  std::string text;
  const std::string m = layout("$({||cLang},250,1200) $(cName,250,1300) ", &text);
  EXPECT_EQ(text, "X X X X X Garten ");
  EXPECT_NE(m.find(">Garten</div>"), std::string::npos) << m;
}

// A placeholder without its ")" or the blank after it used to take every
// field up to the next ") " with it (and with it their boxes in the PDF): it
// is faulty on its own now, reported with its place in the definition, and
// the fields after it keep their boxes.
TEST_F(VariPositionTest, APlaceholderWithoutItsEndTakesNoFieldWithIt) {
  const std::string definition =
      "Name    $(TRIM(1->name),250,1200)\r\n"
      "Vorname $(1->vorname,250,1300) \r\n"
      "Ort     $(cName,250,1400 \r\n"
      "Datum   $(1->betrag,250,1500) \r\n"
      "Ende    $(cName,250,1600)";
  placeholders::Vorlage vorlage("C:\\Daten\\F\\Antrag.txt", definition);
  std::string container;
  const std::string text =
      layout::positioniere(definition, container, "Courier New", "10", "0.5cm",
                           layout::Variante::k1, layout::Ausfuellung::kPdf, &vorlage);
  EXPECT_NE(container.find(">Karl</div>"), std::string::npos) << container;
  EXPECT_NE(container.find(">150.00</div>"), std::string::npos) << container;
  EXPECT_EQ(container.find("Musterfrau"), std::string::npos) << container;
  EXPECT_EQ(text,
            "Name    X X X X X\r\nVorname Karl \r\nOrt     X X X X X \r\nDatum   150.00 \r\n"
            "Ende    X X X X X");
  const std::string ohne_blank =
      "Nach der schlie\xE1"
      "enden Klammer \")\" fehlt das Leerzeichen.";
  const std::string ohne_klammer =
      "Die schlie\xE1"
      "ende Klammer \")\" des Platzhalters fehlt.";
  EXPECT_EQ(fall_.benutzer().meldungen(),
            (std::vector<std::string>{"Fehler bei der Variablen:(TRIM(1->name),250,1200)\r\n"
                                      "C:\\Daten\\F\\Antrag.txt, Zeile 1, Spalte 9: " +
                                          ohne_blank,
                                      "Fehler bei der Variablen:(cName,250,1400\r\n"
                                      "C:\\Daten\\F\\Antrag.txt, Zeile 3, Spalte 9: " +
                                          ohne_klammer,
                                      "Fehler bei der Variablen:\r\n"
                                      "C:\\Daten\\F\\Antrag.txt, Zeile 5, Spalte 9: " +
                                          ohne_blank}));
  EXPECT_EQ(vorlage.befunde().size(), 3u);

  // A "$(" in a quoted text is part of the expression, not the next field.
  fall_.benutzer().leere_protokoll();
  std::string zurueck;
  const std::string m = layout("$(STR(LEN('a $(b'),1),250,1200) $(cName,250,1300) ", &zurueck);
  EXPECT_EQ(zurueck, "5 Garten ");
  EXPECT_TRUE(fall_.benutzer().meldungen().empty());
}

// A definition that lays itself out ends at once, as one faulty placeholder
// with one message; the fields around it are laid out.
TEST_F(VariPositionTest, ALayoutThatCallsItselfEndsWithOneMessage) {
  fall_.setze_variable("cRek", "$(VariPosition_1(cRek,@cBox,'Arial','10'),250,1200) ");
  fall_.setze_variable("cBox", "");
  std::string text;
  const std::string m = layout(
      "$(cName,250,1000) $(VariPosition_1(cRek,@cBox,'Arial','10'),250,1200) "
      "$(1->vorname,250,1300) $(VariPosition_1(cRek,@cBox,'Arial','10'),250,1400) ",
      &text);
  EXPECT_EQ(text, "Garten X X X X X Karl X X X X X ");
  EXPECT_NE(m.find(">Garten</div>"), std::string::npos);
  EXPECT_NE(m.find(">Karl</div>"), std::string::npos);
  EXPECT_EQ(fall_.benutzer().meldungen(),
            std::vector<std::string>{
                "Fehler bei der Variablen:(VariPosition_1(cRek,@cBox,'Arial','10'),250,1200)\r\n"
                "Der Platzhalter ruft die Ersetzung oder das Layout immer wieder auf sich selbst "
                "auf; abgebrochen."});
}

TEST_F(VariPositionTest, AFontDirectiveChangesTheFollowingFields) {
  const std::string m =
      layout("$(cName,250,1200) $(FNT_set(@cFS,'20',@cFF,'Arial')) $(cName,250,1300) ");
  EXPECT_NE(m.find("font-size:8pt;font-family:Courier New;\" >Garten"), std::string::npos) << m;
  EXPECT_NE(m.find("font-size:18pt;font-family:Arial;\" >Garten"), std::string::npos) << m;
  // The run variables are gone after the call.
  EXPECT_FALSE(plat::rt::variable_sichtbar("cFS"));
}

TEST_F(VariPositionTest, ALineHeightBelowTwoTenthsFollowsTheFontSize) {
  // 0.1 means one font height: 10 pt = 3.53 mm, so y = 1200 - 35.3 -> 1164,
  // and the box sits (0.1 - 0.423) cm lower: 1164 - 32.3 -> 11.32cm.
  std::string container;
  VariPosition_1("$(cName,250,1200) $(FNT_set(@cFS,'20')) $(cName,250,1200) ", container,
                 "Courier New", "10", "", "0.1");
  EXPECT_NE(container.find("top:11.32cm;left:2.50cm;width:1.48cm;height:0.1;"), std::string::npos)
      << container;
  // 20 pt: 7.06 mm, y = 1129; the input height 0.847cm: 1129 - 74.7 -> 10.54cm.
  EXPECT_NE(container.find("top:10.54cm;left:2.50cm;width:2.96cm;height:0.1;"), std::string::npos)
      << container;
}

TEST_F(VariPositionTest, PageDirectivesNumberTheFrames) {
  const std::string m = layout("$('Seite2.png') $('Seite3.PNG') ");
  EXPECT_EQ(m.find("</DIV><DIV id=\"Rahmen2\"style="), 0u) << m;
  EXPECT_NE(m.find("<img src=\"../../../../F/Seite2.png\" alt=\"Bild2\""), std::string::npos) << m;
  EXPECT_NE(m.find("</div></DIV>\r\n<DIV id=\"Rahmen3\"style="), std::string::npos) << m;
  EXPECT_NE(m.find("alt=\"Bild3\""), std::string::npos) << m;
}

TEST_F(VariPositionTest, ATextWithoutPlaceholdersAppendsNothing) {
  std::string container = "schon da";
  EXPECT_EQ(VariPosition_1("kein Platzhalter", container, "Arial", "10", "", "0.5cm"),
            "kein Platzhalter");
  EXPECT_EQ(container, "schon da");
}

TEST_F(VariPositionTest, AValueThatKeepsProducingPlaceholdersEnds) {
  fall_.setze_variable("cSelbst", "$(cSelbst,250,1200) ");
  std::string text;
  layout("$(cSelbst,250,1200) ", &text);
  EXPECT_NE(text.find("X X X X X"), std::string::npos);
  EXPECT_EQ(fall_.benutzer().meldungen().size(), 1u);
}

TEST_F(VariPositionTest, CallableByNameWithTheContainerByReference) {
  fall_.setze_variable("cBox", "");
  const plat::rt::Value r = plat::expr::auswerten(
      "VariPosition_1('$(cName,250,1200) ', @cBox, 'Courier New', '10', '', '0.5cm')");
  EXPECT_EQ(r.text(), "Garten ");
  EXPECT_EQ(plat::rt::finde_variable("cBox")->text(),
            text_div("11.58cm", "2.50cm", "1.48cm") + "Garten</div>");
}

}  // namespace
}  // namespace docgen
