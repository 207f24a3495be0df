/*
 * Registers the work-area functions of the expression language in the runtime registry. Each
 * function resolves its optional first argument to a work area through bereich_aus, looks up that
 * area's table and asks it one question. When no table is open there, the answer is 0, an empty
 * text or false rather than an error. Only an argument that is neither a number nor a text raises
 * a runtime error. The functions read work areas and never change which area is selected.
 */
#include "platform/tables/bereichsfunktionen.h"

#include <cctype>
#include <string>

#include "platform/runtime/funktionen.h"
#include "platform/tables/arbeitsbereiche.h"

namespace plat::tables {
namespace {

using rt::Argumente;
using rt::Value;

// The work area an optional argument names: left out, the selected one; a
// number as it is (0 when outside 1 to 250); an alias or number text through
// the open tables (0 when none has it).
int bereich_aus(const Argumente& a, const char* funktion) {
  // A nil first argument counts as left out, so SELECT(NIL) gives the same as SELECT().
  if (a.empty() || a[0].wert.ist_nil()) return gewaehlt();
  const Value& v = a[0].wert;
  if (v.ist_zahl()) {
    // Numbers outside 1 to 250 give 0 instead of an error, so SELECT(300) answers 0.
    const long n = rt::bindung::ganz(v.zahl());
    return n >= 1 && n <= 250 ? static_cast<int>(n) : 0;
  }
  // Text goes through bereich_von, which gives 0 for an alias no open table has, as
  // SELECT('fehlt') does in the test.
  if (v.ist_text()) return bereich_von(v.text());
  // Logicals, dates and any other type end here, with the function name first, for example "RECNO:
  // ...".
  throw rt::Laufzeitfehler(std::string(funktion) + ": Arbeitsbereich als Zahl oder Alias erwartet");
}

Tabelle* tabelle_aus(const Argumente& a, const char* funktion) {
  // A null result means no table in that area; every function below checks for it before using the
  // table.
  return tabelle(bereich_aus(a, funktion));
}

}  // namespace

void registriere_bereichsfunktionen() {
  rt::registriere_funktion(
      "SELECT", [](Argumente& a) { return Value(static_cast<double>(bereich_aus(a, "SELECT"))); });
  rt::registriere_funktion("ALIAS", [](Argumente& a) {
    const Tabelle* t = tabelle_aus(a, "ALIAS");
    std::string alias = t ? t->alias() : std::string();
    // Upper case byte by byte, so a table opened under the alias "Fall" reads back as "FALL".
    for (char& c : alias) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Value(std::move(alias));
  });
  rt::registriere_funktion("RECNO", [](Argumente& a) {
    const Tabelle* t = tabelle_aus(a, "RECNO");
    return Value(static_cast<double>(t ? t->recno() : 0));
  });
  // RECCOUNT and LASTREC share this one lambda, so an error raised through LASTREC names RECCOUNT.
  const rt::Funktion anzahl = [](Argumente& a) {
    const Tabelle* t = tabelle_aus(a, "RECCOUNT");
    return Value(static_cast<double>(t ? t->anzahl() : 0));
  };
  rt::registriere_funktion("RECCOUNT", anzahl);
  rt::registriere_funktion("LASTREC", anzahl);
  rt::registriere_funktion("EOF", [](Argumente& a) {
    const Tabelle* t = tabelle_aus(a, "EOF");
    return Value(t != nullptr && t->eof());
  });
  rt::registriere_funktion("DELETED", [](Argumente& a) {
    const Tabelle* t = tabelle_aus(a, "DELETED");
    return Value(t != nullptr && t->geloescht());
  });
}

}  // namespace plat::tables
