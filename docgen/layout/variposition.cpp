// The layout: the placeholder scan works through the definition text; each
// placeholder is cut into expression and position suffix, evaluated, and its
// field handed to the markup.
#include "docgen/layout/variposition.h"

#include "docgen/layout/markup.h"
#include "docgen/layout/masse.h"
#include "docgen/layout/zuschnitt.h"
#include "docgen/placeholders/abtastung.h"
#include "docgen/placeholders/texthilfen.h"
#include "docgen/placeholders/zerlegung.h"
#include "platform/expr/expr.h"
#include "platform/runtime/variablen.h"
#include "platform/ui/benutzer.h"
#include "platform/ui/fortschritt.h"

namespace docgen {
namespace {

namespace rt = plat::rt;
using layout::Feld;
using layout::Lauf;
using layout::Variante;
using placeholders::Ausgang;

constexpr auto npos = std::string::npos;

// Layouts running at once: one started from an expression of another.
int verschachtelung = 0;

bool hat(std::string_view s, std::string_view was) { return s.find(was) != std::string_view::npos; }

// The value of an expression evaluated without a check, as the text of a field.
std::string als_feldtext(const rt::Value& v) {
  if (v.ist_text()) return v.text();
  if (v.ist_zahl()) return als_text(v);
  if (v.ist_datum()) return v.datum().dtoc();
  return {};
}

// Runs the code block of the expression and turns its result into a quoted
// literal. A text that is no valid expression is left to the type check,
// which reports it like any faulty placeholder.
void block_ausfuehren(std::string& e, Variante variante) {
  if (!plat::expr::syntax_pruefen(e).empty()) return;
  const rt::Value block = plat::expr::block_kompilieren(e);
  if (!block.ist_block()) return;
  const rt::Value x = plat::expr::block_ausfuehren(block);
  rt::setze_variable("xVariable", x);
  if (x.ist_text()) {
    e = "'" + x.text() + "'";
  } else if (x.ist_zahl()) {
    e = "'" + std::string(alltrim(zahl_standard(x))) + "'";
  } else if (x.ist_datum()) {
    e = "'" + x.datum().dtoc() + "'";
  } else if (x.ist_logisch() && variante == Variante::k1) {
    e = "''";
  }
}

class Layout final : public placeholders::Leser {
 public:
  Layout(std::string& container, Variante variante, std::string_view font, std::string_view fsize,
         std::string_view zeile_cm, layout::Ausfuellung ausfuellung)
      : lauf_(container, variante, ausfuellung) {
    lauf_.schrift.font = font;
    lauf_.schrift.fsize = fsize;
    lauf_.schrift.zeile_cm = zeile_cm;
    layout::berechne(lauf_.schrift);
  }

  std::string laufen(std::string_view text, placeholders::Vorlage* vorlage);

  // The placeholder runs from "$" through the ")" of the first ") ".
  Ausgang lies(const std::string& text, std::size_t p, const placeholders::Finder& finde) override;
  void angenommen(const std::string& wert) override;
  std::string fehlername() override { return rt::variable_als_text("cVariable"); }

 private:
  bool v1() const { return lauf_.variante == Variante::k1; }
  void run_variablen();
  void schrift_setzen(const std::string& e);
  Ausgang platzhalter(std::string e, Feld& feld);
  Ausgang wert(std::string e, Feld& feld);

  Lauf lauf_;
  rt::Rahmen rahmen_;
  std::unique_ptr<plat::ui::Fortschritt> balken_;
  Feld feld_;  // of the placeholder read last
};

void Layout::run_variablen() {
  rahmen_.erzeuge("cVariable");
  if (v1()) rahmen_.erzeuge("xVariable");
  rahmen_.erzeuge("nSp", 0.0);
  rahmen_.erzeuge("aGruen");
  if (!v1()) return;
  rahmen_.erzeuge("cFC", "");
  rahmen_.erzeuge("cFS", lauf_.schrift.fsize);
  rahmen_.erzeuge("cFF", lauf_.schrift.font);
  rahmen_.erzeuge("cFB", layout::zahl(lauf_.schrift.punkt * 0.195));
}

// The font directive: the call sets cFS and cFF, which become the font of
// the following fields.
void Layout::schrift_setzen(const std::string& e) {
  rt::setze_variable("cFS", lauf_.schrift.fsize);
  rt::setze_variable("cFF", lauf_.schrift.font);
  plat::expr::auswerten(std::string_view(e).substr(1, e.size() - 2));
  lauf_.schrift.fsize = rt::variable_als_text("cFS");
  lauf_.schrift.font = rt::variable_als_text("cFF");
  layout::berechne(lauf_.schrift);
  lauf_.schrift.zeichen_mm = FontBreite(lauf_.schrift.font, lauf_.schrift.fsize, "W");
  rt::setze_variable("cFB", layout::zahl(lauf_.schrift.zeichen_mm));
}

// Cuts the placeholder's text `e` (from "(" through ")") and evaluates it.
Ausgang Layout::platzhalter(std::string e, Feld& feld) {
  if (v1() && hat(gross850(e), "FNT_SET")) {
    schrift_setzen(e);
    if (balken_) balken_->schritt();
    return {};
  }
  if (e.size() >= 5 && (hat(e, ",") || hat(e, "{||") || hat(e, "->"))) {
    layout::Zuschnitt z = layout::zuschneiden(e, lauf_.variante);
    e = std::move(z.ausdruck);
    feld.position = layout::positionen(z.positionen, lauf_.schrift.zeile_mm);
    auto& p = feld.position;
    const auto cm = [](double zehntel_mm) { return layout::zahl(zehntel_mm / 100) + "cm"; };
    if (p.size() == 4) {
      feld.texthoehe_cm = cm(p[0]);
      feld.eingabe_cm = cm(p[1]);
      p.erase(p.begin(), p.begin() + 2);
    } else if (p.size() == 3) {
      feld.eingabe_cm = cm(p[0]);
      p.erase(p.begin());
    }
    if (hat(e, v1() ? "{|" : "{||")) block_ausfuehren(e, lauf_.variante);
  } else if (hat(gross850(e), ".PNG")) {
    // A page directive: "('Seite2.png')".
    layout::seite_anfuegen(
        lauf_, e.size() >= 4 ? std::string_view(e).substr(2, e.size() - 4) : std::string_view());
    return {};
  } else {
    // The plain form: the text inside the parentheses.
    const std::size_t auf = e.find('(');
    const std::size_t von = auf == npos ? 0 : auf + 1;
    const std::size_t zu = e.find(')', von);
    e = zu == npos ? std::string() : e.substr(von, zu - von);
    feld.position = {0, 0};
  }
  return wert(std::move(e), feld);
}

// The value text of the cut expression.
Ausgang Layout::wert(std::string e, Feld& feld) {
  Ausgang a;
  a.art = Ausgang::kWert;
  if (alltrim(e).empty()) return a;

  // A literal text over several lines: its quotes go.
  const std::string crlf = rt::variable_als_text("CRLF");
  if (!crlf.empty() && hat(e, crlf)) {
    if (const auto q = e.find('\''); q != npos) e.erase(q, 1);
    if (const auto q = e.find('\''); q != npos) e.erase(q, 1);
    a.text = std::move(e);
    return a;
  }
  const bool zitat_am_ende = e.size() >= 2 && e.compare(e.size() - 2, 2, "')") == 0;
  const bool klammer_davor = v1() && e.find(')') < e.size() - 1;
  if (zitat_am_ende || klammer_davor) {
    a.text = als_feldtext(plat::expr::auswerten(e));
    return a;
  }
  const double zahl = val(e);
  if (val(feld.eingabe_cm) > 0 && zahl > 100) {
    // An empty text area of that height.
    feld.texthoehe_cm = zahl_standard(rt::Value(zahl / 100)) + "cm";
    return a;
  }
  const plat::expr::Typpruefung typ = plat::expr::typ_pruefen_begruendet(e);
  if (std::string_view("UE").find(typ.typ) != std::string_view::npos) {
    a.art = Ausgang::kFehler;
    a.ausdruck = std::move(e);
    a.grund = typ.grund;
    a.grundart = placeholders::befundart(typ.art);
    return a;
  }
  if (zahl < 20) {
    rt::setze_variable("cVariable", e);
    a.text = std::string(alltrim(placeholders::getypter_wert(false, 0)));
    return a;
  }
  // An empty fill-in box of that width.
  feld.eingabe_cm = layout::zahl(zahl / 100) + "cm";
  return a;
}

std::string Layout::laufen(std::string_view text, placeholders::Vorlage* vorlage) {
  run_variablen();
  lauf_.schrift.zeichen_mm = FontBreite(lauf_.schrift.font, lauf_.schrift.fsize, "M");
  // A bar over the middle of the desktop, 20 steps, while the fields are laid out.
  if (v1()) balken_ = plat::ui::zeige_fortschritt(1, 20);

  std::string aus = placeholders::abtasten(text, {") "}, *this, vorlage);
  balken_.reset();
  return aus;
}

Ausgang Layout::lies(const std::string& text, std::size_t p, const placeholders::Finder& finde) {
  const std::size_t q = finde(") ", p);
  std::string e = q == npos ? std::string() : text.substr(p + 1, q - p);
  const std::size_t bis = p + e.size() + 1;
  feld_ = Feld();
  rt::setze_variable("cVariable", e);
  // A placeholder that runs into the next one, or has no end, is faulty
  // before anything of it is evaluated; the next one is read on its own.
  if (auto f =
          placeholders::fehlendes_ende(text, p, q == npos ? text.size() : q + 1, q != npos, bis)) {
    Ausgang a;
    a.art = Ausgang::kFehler;
    // Without any ") " after it, it takes its own text, not only the "$".
    a.bis = q == npos ? f->ende : f->bis;
    a.ausdruck = f->geschnitten ? text.substr(p + 1, f->bis - p - 1) : e;
    a.grund = std::move(f->grund);
    a.grundart = placeholders::Befundart::Ende;
    return a;
  }
  Ausgang a = platzhalter(std::move(e), feld_);
  a.bis = bis;
  return a;
}

void Layout::angenommen(const std::string& wert) {
  feld_.inhalt = wert;
  layout::feld_anfuegen(lauf_, feld_);
  if (balken_) balken_->schritt();
}

}  // namespace

std::string layout::positioniere(std::string_view cString, std::string& cContainer,
                                 std::string_view cFont, std::string_view cFSize,
                                 std::string_view cZeileCM, Variante variante,
                                 Ausfuellung ausfuellung, placeholders::Vorlage* vorlage) {
  const placeholders::Verschachtelung tiefe(verschachtelung);
  if (tiefe.zu_tief()) return std::string(cString);
  Layout layout(cContainer, variante, cFont, cFSize, cZeileCM, ausfuellung);
  return layout.laufen(cString, vorlage);
}

std::string VariPosition_1(std::string_view cString, std::string& cContainer,
                           std::string_view cFont, std::string_view cFSize,
                           std::string_view /*cFormSeite*/, std::string_view cZeileCM,
                           std::string_view /*cFile*/) {
  return layout::positioniere(cString, cContainer, cFont, cFSize, cZeileCM, Variante::k1,
                              layout::ausfuellung(plat::rt::variablen_text("cAusfuell")));
}

std::string VariPosition_01(std::string_view cString, std::string& cContainer,
                            std::string_view cFont, std::string_view cFSize,
                            std::string_view /*cFormSeite*/, std::string_view cZeileCM,
                            std::string_view /*cFile*/) {
  return layout::positioniere(cString, cContainer, cFont, cFSize, cZeileCM, Variante::k01,
                              layout::Ausfuellung::kAndere);
}

}  // namespace docgen
