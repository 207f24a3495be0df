// Functions on any value: EMPTY, VALTYPE, TYPE, EVAL, and list helpers.
#include <mutex>
#include <string>
#include <vector>

#include "platform/expr/eingebaut.h"
#include "platform/expr/eingebaut_hilfen.h"
#include "platform/expr/expr.h"
#include "platform/runtime/variablen.h"

namespace plat::expr {

namespace intern {

namespace {
// A function-local static, so the list exists before the first merke_eingebaut call, whatever
// order the files are initialized in.
std::vector<std::string>& eingebaute() {
  static std::vector<std::string> namen;
  return namen;
}
}  // namespace

// Called for every built-in, also when nur_neu keeps an earlier registration, so eingebaute_namen
// lists a name even where the registry holds another function under it.
void merke_eingebaut(std::string_view name) { eingebaute().push_back(rt::gross(name)); }

using rt::Argumente;
using rt::Value;

// ARRAY caps the count with pruefe_laenge and turns a negative count into an empty list. AADD
// appends to the list its first argument refers to and gives back the appended value.
void registriere_allgemeine_funktionen() {
  nur_neu("EMPTY", rt::Funktion([](Argumente& a) { return Value(arg(a, 0).leer()); }));
  nur_neu("VALTYPE", rt::Funktion([](Argumente& a) {
            return Value(std::string(1, arg(a, 0).typ_buchstabe()));
          }));
  nur_neu("TYPE", rt::Funktion([](Argumente& a) {
            const Value& t = arg(a, 0);
            if (!t.ist_text()) argumentfehler("TYPE", "Text");
            return Value(typ_pruefen(t.text()));
          }));
  nur_neu("EVAL", rt::Funktion([](Argumente& a) {
            const Value& b = arg(a, 0);
            if (!b.ist_block()) argumentfehler("EVAL", "Codeblock");
            std::vector<Value> args;
            for (std::size_t i = 1; i < a.size(); ++i) args.push_back(a[i].wert);
            return b.block()->call(args);
          }));
  nur_neu("ARRAY", rt::Funktion([](Argumente& a) {
            const Value& n = arg(a, 0);
            if (!n.ist_zahl()) argumentfehler("ARRAY", "Zahl");
            pruefe_laenge(n.zahl());
            return Value::liste(rt::Array(static_cast<std::size_t>(std::max(0L, ganz(n.zahl())))));
          }));
  nur_neu("AADD", rt::Funktion([](Argumente& a) {
            const Value& l = arg(a, 0);
            if (!l.ist_liste()) argumentfehler("AADD", "Liste");
            l.liste()->push_back(arg(a, 1));
            return arg(a, 1);
          }));
}

}  // namespace intern

// std::call_once runs the four registrations a single time, even when several threads arrive
// together; later calls return at once.
void eingebaute_sicherstellen() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    intern::registriere_textfunktionen();
    intern::registriere_zahlfunktionen();
    intern::registriere_datumsfunktionen();
    intern::registriere_allgemeine_funktionen();
  });
}

// Returns a copy of the names, after eingebaute_sicherstellen has filled them in.
std::vector<std::string> eingebaute_namen() {
  eingebaute_sicherstellen();
  return intern::eingebaute();
}

}  // namespace plat::expr
