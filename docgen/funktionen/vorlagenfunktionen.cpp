#include "docgen/funktionen/vorlagenfunktionen.h"

#include "docgen/drivers/button_listbox_fenster.h"
#include "docgen/drivers/kleine_funktionen.h"
#include "docgen/fall/brief_adresse.h"
#include "docgen/forms/formulare.h"
#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/layout/masse.h"
#include "docgen/layout/variposition.h"
#include "docgen/letters/html_brief.h"
#include "docgen/letters/textfunktionen.h"
#include "docgen/placeholders/platzhalter.h"
#include "docgen/tables/tabellenfunktionen.h"
#include "platform/runtime/funktionen.h"
#include "platform/tables/bereichsfunktionen.h"

namespace docgen {
namespace {

using plat::rt::Argumente;
using plat::rt::Value;

// The text of the i-th argument (0-based); "" when it was left out or is no text.
std::string text_arg(const Argumente& a, std::size_t i) {
  if (i >= a.size()) return {};
  const Value& v = a[i].referenz ? *a[i].referenz : a[i].wert;
  return v.ist_text() ? v.text() : std::string();
}

// The text of an argument that may also be given as a number ("10" or 10).
std::string text_oder_zahl(const Argumente& a, std::size_t i) {
  if (i >= a.size()) return {};
  const Value& v = a[i].referenz ? *a[i].referenz : a[i].wert;
  if (v.ist_zahl()) return plat::rt::als_text(v);
  return v.ist_text() ? v.text() : std::string();
}

// VariPosition_1 and VariPosition_01 by name: the container is passed by
// reference ("@cContainer"); without a reference the markup is dropped.
template <class F>
void registriere_layout(std::string_view name, F f) {
  plat::rt::registriere_funktion(name, [f](Argumente& a) {
    Value* ziel = a.size() > 1 ? a[1].referenz : nullptr;
    std::string container;
    if (ziel && ziel->ist_text()) container = ziel->text();
    const std::string ergebnis = f(text_arg(a, 0), container, text_arg(a, 2), text_oder_zahl(a, 3),
                                   text_arg(a, 4), text_oder_zahl(a, 5), text_arg(a, 6));
    if (ziel) *ziel = Value(container);
    return Value(ergebnis);
  });
}

void registriere_masse() {
  plat::rt::registriere_funktion("FormSize", [](Argumente& a) {
    const Seitengroesse g = FormSize(text_arg(a, 0));
    return Value::liste({Value(g.breite), Value(g.hoehe)});
  });
  plat::rt::registriere_funktion("FontBreite", [](Argumente& a) {
    const bool mit_text = a.size() > 2 && !a[2].wert.ist_nil();
    const std::string text = text_oder_zahl(a, 2);
    return Value(FontBreite(text_arg(a, 0), text_oder_zahl(a, 1),
                            mit_text ? std::optional<std::string_view>(text) : std::nullopt));
  });
  plat::rt::registriere_funktion("PrinterPS", [](Argumente& a) {
    std::optional<int> orientierung;
    if (a.size() > 1 && a[1].wert.ist_zahl()) orientierung = static_cast<int>(a[1].wert.zahl());
    const bool pixel = a.size() > 2 && a[2].wert.ist_logisch() && a[2].wert.logisch();
    const Zeichenflaeche z = PrinterPS(text_arg(a, 0), orientierung, pixel);
    auto o = std::make_shared<plat::rt::Object>();
    o->members["DRUCKER"] = Value(z.drucker);
    o->members["BREITE"] = Value(z.breite);
    o->members["HOEHE"] = Value(z.hoehe);
    o->members["PIXEL"] = Value(z.pixel);
    o->members["ORIENTIERUNG"] = Value(z.orientierung);
    o->members["SCHACHT"] = Value(z.schacht);
    plat::rt::Array papier;
    for (const long n : z.papier) papier.emplace_back(n);
    o->members["PAPIER"] = Value::liste(std::move(papier));
    return Value(std::move(o));
  });
  plat::rt::registriere("FNT_set", &FNT_set);
  registriere_layout("VariPosition_1", &VariPosition_1);
  registriere_layout("VariPosition_01", &VariPosition_01);
}

}  // namespace

void registriere_vorlagenfunktionen() {
  using plat::rt::registriere;
  // Every function that writes (a table, a file, a document, a mail, a note
  // of the case) or starts a program is registered with kSchreibt: the
  // registry refuses it in a placeholder that came out of case data. The test
  // of the registered functions (daten_platzhalter_test.cpp) calls each one
  // and fails for one that writes without the flag.
  constexpr plat::rt::Wirkung kSchreibt = plat::rt::Wirkung::schreibt;
  plat::rt::registriere_funktion("VariFunkErsatz_1", [](Argumente& a) {
    return Value(placeholders::ersetze_daten(text_arg(a, 0)));
  });
  plat::rt::registriere_funktion("F_Info", [](Argumente& a) { return F_Info(text_arg(a, 0)); });

  registriere("BriefAdresse", &BriefAdresse);
  registriere("EFzuX", &EFzuX);
  registriere("EF_Friedhof", &EF_Friedhof);
  registriere("EF_Wochentag", &EF_Wochentag);
  registriere("EF_Datum", &EF_Datum);
  registriere("EF_Uhrzeit", &EF_Uhrzeit);
  registriere("GruenBetraege", &GruenBetraege);
  registriere("AkommaB", &AkommaB);
  registriere("TrimVT", &TrimVT);
  registriere("Trauerfeier", &Trauerfeier);
  registriere("HTML_Brief_1", &HTML_Brief_1, kSchreibt);

  registriere("SucheInDatei", &SucheInDatei);
  registriere("OhnePrompt", &OhnePrompt);
  registriere("NeuesFormular", &NeuesFormular);
  // Expressions hold no windows: the choice windows called from them belong
  // to the desktop.
  registriere(
      "ButtonFenster", +[](const Value& aInditxt, const Value& /*oDlg1*/) {
        return ButtonFenster(aInditxt, nullptr);
      });
  registriere(
      "ListboxFenster",
      +[](const Value& aInditxt, const Value& /*oDlg1*/, std::string& cFormName,
          const Value& nBreite) { return ListboxFenster(aInditxt, nullptr, cFormName, nBreite); });

  registriere("FExport", &FExport, kSchreibt);
  registriere("SwapDB", &SwapDB, kSchreibt);
  registriere("DateiStruktur", &DateiStruktur);

  // SELECT(), ALIAS(), RECNO(), RECCOUNT(), EOF() of the work areas.
  plat::tables::registriere_bereichsfunktionen();

  registriere_masse();

  registriere("HTML_Form_1", &HTML_Form_1, kSchreibt);
  registriere("HTML_Form_01", &HTML_Form_01, kSchreibt);
  registriere("ODT_Form_1", &ODT_Form_1, kSchreibt);
  registriere("Lfn2Sfn", &Lfn2Sfn);
}

}  // namespace docgen
