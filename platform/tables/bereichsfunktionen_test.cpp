/*
 * Checks the work-area functions through the expression evaluator on three areas: area 1 holds
 * three records and stands on the deleted record 2, area 2 has no table, and area 3 holds an empty
 * table. It also checks the types the type checker infers, that the selected area stays 1, and
 * that a wrong argument type aborts the evaluation with exactly one message to the user.
 */
#include "platform/tables/bereichsfunktionen.h"

#include <gtest/gtest.h>

#include "platform/expr/expr.h"
#include "platform/expr/fehler.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "platform/ui/benutzer.h"
#include "testing/dateien/temp_ordner.h"

namespace plat::tables {
namespace {

TEST(Bereichsfunktionen, WorkAreaFunctionsInExpressions) {
  registriere_bereichsfunktionen();
  bt::test::TempOrdner dir;
  erzeuge_tabelle(dir / "fall.dbf", {{"auftrnr", 'N', 6, 0}});
  erzeuge_tabelle(dir / "posten.dbf", {{"neu", 'C', 3, 0}});
  Tabelle& fall = oeffne(1, dir / "fall.dbf", "Fall");
  for (int i = 0; i < 3; ++i) fall.anhaengen();
  fall.gehe_zu(2);
  // Record 2 is marked deleted yet stays current, so DELETED() gives .T. while EOF() stays .F.
  fall.loesche();  // a host going to a deleted record by its number stands on it
  fall.commit();
  oeffne(3, dir / "posten.dbf", "POSTEN");  // empty, at its end
  waehle(1);

  struct Fall {
    const char* ausdruck;
    const char* wert;
  };
  // Results are compared through rt::als_text; the empty table in area 3 stands at its end, so its
  // RECNO is count + 1 = 1.
  for (const Fall& f : std::vector<Fall>{
           {"SELECT()", "1"},
           {"SELECT('posten')", "3"},
           {"SELECT('fehlt')", "0"},
           {"ALIAS()", "FALL"},
           {"ALIAS(3)", "POSTEN"},
           {"ALIAS(2)", ""},
           {"RECNO()", "2"},
           {"RECNO('posten')", "1"},
           {"RECNO(2)", "0"},
           {"RECCOUNT()", "3"},
           {"LASTREC(1)", "3"},
           {"RECCOUNT(3)", "0"},
           {"EOF()", ".F."},
           {"EOF(3)", ".T."},
           {"EOF(2)", ".F."},
           {"DELETED()", ".T."},
           {"DELETED('posten')", ".F."},
           {"DELETED(2)", ".F."},
       }) {
    SCOPED_TRACE(f.ausdruck);
    EXPECT_EQ(rt::als_text(expr::auswerten(f.ausdruck)), f.wert);
  }
  EXPECT_EQ(expr::typ_pruefen("RECNO()"), "N");
  EXPECT_EQ(expr::typ_pruefen("ALIAS()"), "C");
  // Aliases and numbers in the calls above select nothing: area 1 is still the selected one.
  EXPECT_EQ(gewaehlt(), 1);

  ui::SkriptBenutzer benutzer;
  // The script user collects the message of the runtime error, while the evaluation itself ends
  // with AuswertungAbbruch.
  ui::BenutzerWechsel wechsel(benutzer);
  EXPECT_THROW(expr::auswerten("RECNO(.T.)"), expr::AuswertungAbbruch);
  ASSERT_EQ(benutzer.meldungen().size(), 1u);
  EXPECT_NE(benutzer.meldungen()[0].find("RECNO: Arbeitsbereich als Zahl oder Alias erwartet"),
            std::string::npos);
  schliesse_alle();
}

}  // namespace
}  // namespace plat::tables
