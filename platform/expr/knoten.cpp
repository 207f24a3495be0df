/*
 * Evaluates the parsed expression tree: each node's wert computes its value from its children,
 * reading variables from the runtime variable store, fields from the current field source and
 * functions from the function table. Assignment goes through zuweisen on the target node, and
 * "@name" arguments through referenz. A second walk, namen, visits the same tree without
 * evaluating it and collects missing variables, fields and functions into a Namenspruefung. In
 * that walk, names assigned earlier, names passed by reference and block parameters count as
 * known.
 */
#include "platform/expr/knoten.h"

#include <cmath>

#include "platform/expr/auswertung.h"
#include "platform/expr/expr.h"
#include "platform/expr/operatoren.h"
#include "platform/runtime/felder.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/runtime/variablen.h"
#include "platform/text/programmtext.h"

namespace plat::expr {

using rt::Laufzeitfehler;
using rt::NameUndefiniert;
using rt::Value;

// Default for every node that is no variable, member or element, such as a literal or an operator:
// assigning to it always throws.
void Knoten::zuweisen(Value /*wert*/) const {  // NOLINT(performance-unnecessary-value-param)
  throw Laufzeitfehler(plat::text::cp850("Zuweisung an diesen Ausdruck nicht möglich"));
}

// --- Names and fields --------------------------------------------------------

Value Name::wert() const {
  // A visible variable wins over a field of the same name; the field is tried only when a work
  // area is selected (bereich("") > 0).
  if (const Value* v = rt::finde_variable_gross(gross_)) return *v;
  if (rt::FeldQuelle* q = rt::feldquelle()) {
    if (const int b = q->bereich(""); b > 0) {
      if (auto f = q->lese(b, name_)) return std::move(*f);
    }
  }
  throw NameUndefiniert("Variable nicht vorhanden: " + name_);
}

char Name::feld_typ() const {
  // 0 when a variable shadows the field, so a field type such as 'M' is reported only for a real
  // field read.
  if (rt::finde_variable_gross(gross_)) return 0;
  if (rt::FeldQuelle* q = rt::feldquelle()) {
    if (const int b = q->bereich(""); b > 0) return q->typ(b, name_);
  }
  return 0;
}

void Name::zuweisen(Value wert) const { rt::setze_variable(name_, std::move(wert)); }

// A missing variable is created with an empty Value, then looked up again so that the returned
// pointer is the store's own entry.
Value* Name::referenz() const {
  if (Value* v = rt::finde_variable_gross(gross_)) return v;
  rt::setze_variable(name_, Value());
  return rt::finde_variable_gross(gross_);
}

Value Speichervariable::wert() const {
  if (const Value* v = rt::finde_variable_gross(gross_)) return *v;
  throw NameUndefiniert("Variable nicht vorhanden: " + name_);
}

void Speichervariable::zuweisen(Value wert) const { rt::setze_variable(name_, std::move(wert)); }

// Without ausdruck_ the alias or number as written is used. A number from 1 to 100000 becomes its
// digits with the fraction cut (2.7 gives "2"); any other number becomes "0". Text is trimmed of
// spaces, and blank text becomes "0".
int Feld::finde_bereich() const {
  rt::FeldQuelle* q = rt::feldquelle();
  if (!q) throw NameUndefiniert(plat::text::cp850("Keine Tabellen geöffnet"));
  std::string bez = bereich_;
  if (ausdruck_) {
    const Value v = ausdruck_->wert();
    if (v.ist_zahl()) {
      const double n = v.zahl();
      bez = (n >= 1 && n <= 100000) ? std::to_string(static_cast<long>(n)) : "0";
    } else if (v.ist_text()) {
      bez = v.text();
      const auto a = bez.find_first_not_of(' ');
      bez = a == std::string::npos ? "" : bez.substr(a, bez.find_last_not_of(' ') - a + 1);
      if (bez.empty()) bez = "0";
    } else {
      throw Laufzeitfehler("Arbeitsbereich muss Zahl oder Alias sein");
    }
  }
  const int b = q->bereich(bez);
  // Any result not above zero counts as an unoccupied area; an empty name shows as "(aktuell)".
  if (b <= 0)
    throw NameUndefiniert("Arbeitsbereich nicht belegt: " + (bez.empty() ? "(aktuell)" : bez));
  return b;
}

Value Feld::wert() const {
  const int b = finde_bereich();
  // feldquelle() is not null here, because finde_bereich throws when it is.
  if (auto f = rt::feldquelle()->lese(b, feld_)) return std::move(*f);
  throw NameUndefiniert(
      "Feld nicht vorhanden: " + (bereich_.empty() ? std::string("") : bereich_ + "->") + feld_);
}

char Feld::feld_typ() const { return rt::feldquelle()->typ(finde_bereich(), feld_); }

// --- Calls -------------------------------------------------------------------

Value Aufruf::wert() const {
  // The function pointer is cached and looked up again only when the table's generation differs
  // from the one stored.
  if (generation_ != rt::funktionen_generation()) {
    funktion_ = rt::finde_funktion_gross(gross_);
    generation_ = rt::funktionen_generation();
  }
  if (!funktion_) throw NameUndefiniert("Funktion nicht vorhanden: " + name_);
  // Left-out arguments keep their default entries; reference arguments carry the storage pointer
  // and a copy of its current value.
  rt::Argumente a(args_.size());
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const Arg& arg = args_[i];
    if (!arg.ausdruck) continue;
    if (arg.referenz) {
      a[i].referenz = arg.ausdruck->referenz();
      if (a[i].referenz) a[i].wert = *a[i].referenz;
    } else {
      a[i].wert = arg.ausdruck->wert();
    }
  }
  intern::Verschachtelung tiefe;
  return (*funktion_)(a);
}

Value Wenn::wert() const {
  const Value b = b_->wert();
  // Only the chosen branch is evaluated; a missing branch gives an empty Value.
  if (!b.ist_logisch()) throw Laufzeitfehler("IIF: Bedingung ist kein logischer Wert");
  const KnotenPtr& zweig = b.logisch() ? dann_ : sonst_;
  return zweig ? zweig->wert() : Value();
}

// --- Operators ---------------------------------------------------------------

Value Unaer::wert() const {
  Value v = x_->wert();
  if (op_ == '!') {
    if (!v.ist_logisch()) throw Laufzeitfehler("Typfehler: .NOT. braucht einen logischen Wert");
    return Value(!v.logisch());
  }
  if (!v.ist_zahl()) throw Laufzeitfehler(std::string("Typfehler: ") + op_ + " braucht eine Zahl");
  if (op_ == '+') return v;
  // Negation keeps the operand's decimal count.
  return Value::berechnet(-v.zahl(), dezimalen_von(v));
}

Value Binaer::wert() const {
  // Short circuit: .AND. stops at a false left side and .OR. at a true one, returning that left
  // value. Otherwise the right side is evaluated, type-checked and returned, so .F. .AND. x never
  // evaluates x.
  if (op_ == Op::Und || op_ == Op::Oder) {
    Value a = a_->wert();
    if (!a.ist_logisch())
      throw Laufzeitfehler(std::string("Typfehler: ") + op_zeichen(op_) +
                           " braucht logische Werte");
    if (op_ == Op::Und ? !a.logisch() : a.logisch()) return a;
    Value b = b_->wert();
    if (!b.ist_logisch())
      throw Laufzeitfehler(std::string("Typfehler: ") + op_zeichen(op_) +
                           " braucht logische Werte");
    return b;
  }
  // Left before right: functions named in both run in the order written.
  const Value a = a_->wert();
  return rechne(op_, a, b_->wert());
}

// --- Objects, arrays, sequences ----------------------------------------------

Value Element::wert() const {
  const Value o = objekt_->wert();
  // Members are keyed by upper-case name, so member names are case-insensitive.
  if (!o.ist_objekt()) throw Laufzeitfehler("Kein Objekt vor :" + name_);
  const auto& m = o.objekt()->members;
  auto it = m.find(gross_);
  if (it == m.end()) throw NameUndefiniert("Element nicht vorhanden: " + name_);
  return it->second;
}

void Element::zuweisen(Value wert) const {
  const Value o = objekt_->wert();
  if (!o.ist_objekt()) throw Laufzeitfehler("Kein Objekt vor :" + name_);
  // Writes through o.objekt(), adding or replacing the member in the object that the value refers
  // to.
  o.objekt()->members[gross_] = std::move(wert);
}

// The index is truncated and 1-based: 2.9 selects l[1]. Zero, negatives, values past the size and
// NaN fail the check, because NaN compares false; a non-finite index is shown as 0 in the message.
Value& Index::platz(const Value& liste, const Value& index) const {
  if (!liste.ist_liste()) throw Laufzeitfehler("Keine Liste vor [");
  if (!index.ist_zahl()) throw Laufzeitfehler("Index muss eine Zahl sein");
  auto& l = *liste.liste();
  const double i = std::trunc(index.zahl());
  if (!(i >= 1 && i <= static_cast<double>(l.size())))
    throw Laufzeitfehler("Index ausserhalb der Liste: " +
                         std::to_string(static_cast<long long>(std::isfinite(i) ? i : 0)) +
                         " von " + std::to_string(l.size()));
  return l[static_cast<std::size_t>(i) - 1];
}

Value Index::wert() const {
  const Value l = liste_->wert();
  return platz(l, index_->wert());
}

void Index::zuweisen(Value wert) const {
  const Value l = liste_->wert();
  platz(l, index_->wert()) = std::move(wert);
}

Value ListenLiteral::wert() const {
  rt::Array a;
  a.reserve(e_.size());
  // Left-out entries become empty Values.
  for (const auto& k : e_) a.push_back(k ? k->wert() : Value());
  return Value::liste(std::move(a));
}

Value Folge::wert() const {
  Value v;
  // An empty sequence gives an empty Value.
  for (const auto& k : e_) v = k->wert();
  return v;
}

Value Zuweisung::wert() const {
  Value v = wert_->wert();
  // The value is computed before the target is touched, and it is also the result, so assignments
  // chain.
  ziel_->zuweisen(v);
  return v;
}

Value Makro::wert() const {
  // Unlike Name, this looks up the name as written and has no field fallback.
  const Value* v = rt::finde_variable(name_);
  if (!v) throw NameUndefiniert("Variable nicht vorhanden: " + name_);
  if (!v->ist_text()) throw Laufzeitfehler("Makro &" + name_ + " ist kein Text");
  // Copied first: evaluating the text may assign variables, which could change what v points to.
  const std::string text = v->text();
  return auswerten(text);
}

// --- Code blocks -------------------------------------------------------------

Value BlockLiteral::wert() const {
  // Each evaluation makes a new block sharing the body; the lambda holds the shared_ptr, so the
  // body lives as long as the block does.
  auto b = std::make_shared<rt::CodeBlock>();
  b->source = rumpf_->quelle;
  b->call = [r = rumpf_](const std::vector<Value>& args) { return intern::fuehre_aus(r, args); };
  return Value(std::move(b));
}

// --- Checking names without evaluating --------------------------------------

void Namenspruefung::fehlt(std::string ursache) {
  // Each cause is kept once, in the order it was first reported.
  for (const auto& f : fehlend)
    if (f == ursache) return;
  fehlend.push_back(std::move(ursache));
}

void Knoten::namen(Namenspruefung& /*p*/) const {}

namespace {

void namen_von(const KnotenPtr& k, Namenspruefung& p) {
  if (k) k->namen(p);
}

// A variable given by reference ("@cFS") or assigned is there afterwards.
void wird_gesetzt(const KnotenPtr& k, Namenspruefung& p) {
  // Variable targets become known for later names; other targets, such as members or elements, are
  // checked like reads.
  if (const std::string* name = k ? k->variablenname() : nullptr)
    p.bekannt.insert(*name);
  else
    namen_von(k, p);
}

}  // namespace

void Name::namen(Namenspruefung& p) const {
  // Present when known from an earlier assignment, a visible variable, or a field with a nonzero
  // type in the selected area.
  if (p.bekannt.count(gross_) || rt::finde_variable_gross(gross_)) return;
  if (rt::FeldQuelle* q = rt::feldquelle()) {
    if (const int b = q->bereich(""); b > 0 && q->typ(b, name_) != 0) return;
  }
  p.fehlt("Variable nicht vorhanden: " + name_);
}

void Speichervariable::namen(Namenspruefung& p) const {
  if (!p.bekannt.count(gross_) && !rt::finde_variable_gross(gross_))
    p.fehlt("Variable nicht vorhanden: " + name_);
}

void Feld::namen(Namenspruefung& p) const {
  if (ausdruck_) {  // "(ausdruck)->feld": the area is known only when it is evaluated
    ausdruck_->namen(p);
    return;
  }
  rt::FeldQuelle* q = rt::feldquelle();
  // Without a field source b is 0, so the area is reported as not occupied.
  const int b = q ? q->bereich(bereich_) : 0;
  if (b <= 0) {
    p.fehlt("Arbeitsbereich nicht belegt: " + (bereich_.empty() ? "(aktuell)" : bereich_));
    return;
  }
  if (q->typ(b, feld_) == 0)
    p.fehlt("Feld nicht vorhanden: " + (bereich_.empty() ? "" : bereich_ + "->") + feld_);
}

void Aufruf::namen(Namenspruefung& p) const {
  // Looked up directly, with no cache.
  if (!rt::finde_funktion_gross(gross_)) p.fehlt("Funktion nicht vorhanden: " + name_);
  for (const Arg& a : args_) {
    if (a.referenz)
      wird_gesetzt(a.ausdruck, p);
    else
      namen_von(a.ausdruck, p);
  }
}

void Wenn::namen(Namenspruefung& p) const {
  namen_von(b_, p);
  namen_von(dann_, p);
  namen_von(sonst_, p);
}

void Unaer::namen(Namenspruefung& p) const { namen_von(x_, p); }

void Binaer::namen(Namenspruefung& p) const {
  namen_von(a_, p);
  namen_von(b_, p);
}

void Index::namen(Namenspruefung& p) const {
  namen_von(liste_, p);
  namen_von(index_, p);
}

void ListenLiteral::namen(Namenspruefung& p) const {
  for (const auto& k : e_) namen_von(k, p);
}

void Folge::namen(Namenspruefung& p) const {
  for (const auto& k : e_) namen_von(k, p);
}

void Zuweisung::namen(Namenspruefung& p) const {
  // The value is checked before the target becomes known, so "x := x + 1" still reports x when it
  // does not exist.
  namen_von(wert_, p);
  wird_gesetzt(ziel_, p);
}

void BlockLiteral::namen(Namenspruefung& p) const {
  // Parameters are known only inside the body; only names newly inserted are erased afterwards, so
  // a parameter that repeats an already known name leaves it known.
  std::vector<std::string> neu;
  for (const auto& name : rumpf_->parameter)
    if (p.bekannt.insert(rt::gross(name)).second) neu.push_back(rt::gross(name));
  for (const auto& k : rumpf_->ausdruecke) namen_von(k, p);
  for (const auto& name : neu) p.bekannt.erase(name);
}

}  // namespace plat::expr
