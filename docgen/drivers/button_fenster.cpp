// ButtonFenster: one push button per entry in a modal window.
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "docgen/drivers/auswahl_gemeinsam.h"
#include "docgen/drivers/auswahlfenster.h"
#include "einvoice/tzdialog.h"
#include "platform/gui/text_qt.h"
#include "platform/text/codepage.h"
#include "platform/ui/benutzer.h"

namespace docgen {

int ButtonFenster(const plat::rt::Value& aInditxt, QWidget* oDlg1) {
  using namespace plat::gui;
  // The title is converted once into program text (code page 850). The same text is used for the
  // given-answer lookup and the window.
  const std::string titel = plat::text::utf8_to_cp850(kButtonFensterTitel);
  const std::vector<std::string> eintraege = auswahl::eintraege(aInditxt, "ButtonFenster");

  // A given answer skips the window entirely. 0 stands for Esc; any other number sets cString as
  // if Enter had been pressed.
  if (const auto wahl =
          plat::ui::benutzer().vorgegebene_wahl("ButtonFenster", titel, eintraege, oDlg1)) {
    auswahl::setze_cString(*wahl == 0 ? "ESC" : "!");
    return *wahl;
  }
  auswahl::anzeige_noetig("ButtonFenster", titel);

  const int n = static_cast<int>(eintraege.size());
  const Groesse besitzer = auswahl::besitzer_groesse(oDlg1);
  // The width is 60% of the owner's width, and the height grows by 25 per entry. For example, 4
  // entries give a height of 300.
  const Groesse groesse{auswahl::pixel(besitzer.breite * 0.6), 200 + 25 * n};
  einvoice::TzDialog fenster(nullptr, auswahl::besitzer_fenster(oDlg1),
                             auswahl::lage(besitzer, groesse), groesse, {}, true);
  fenster.setze_titel(titel);
  fenster.setze_taskleiste(true);
  fenster.setze_minimieren(false);
  fenster.setze_maximieren(false);
  fenster.setFocus();

  QWidget* flaeche = fenster.zeichenflaeche();
  const Groesse fl = fenster.flaeche_groesse();
  int ergebnis = 0;
  std::vector<QPushButton*> knoepfe;
  for (int i = 1; i <= n; ++i) {
    auto* knopf = new QPushButton(nach_qt(eintraege[static_cast<std::size_t>(i - 1)]), flaeche);
    // Entry i gets y = 30·(n−i+1). With n = 3, entries 1, 2 and 3 get 90, 60 and 30. The width is
    // the area width less 10, never below 0.
    platziere(knopf, {10, 30 * (n - i + 1)}, {std::max(0, fl.breite - 10), 24});
    knopf->setFocusPolicy(Qt::StrongFocus);
    // A focused button does not act as the default for Enter, so Enter reaches the loop's handler
    // below.
    knopf->setAutoDefault(false);
    // The lambda captures locals by reference, which is valid because the loop ends before this
    // function returns. A click leaves cString untouched.
    QObject::connect(knopf, &QPushButton::clicked, &fenster, [&ergebnis, &fenster, i] {
      ergebnis = i;
      Ereignisschleife::schliessen_anfordern(&fenster);
    });
    knoepfe.push_back(knopf);
  }

  // The handler returns true for the keys it consumes; every other event passes on.
  Ereignisschleife schleife(&fenster, [&](const Ereignis& e) {
    if (e.code != EREIGNIS_TASTATUR) return false;
    switch (e.p1) {
      case TASTE_ESC:
        auswahl::setze_cString("ESC");
        ergebnis = 0;
        Ereignisschleife::schliessen_anfordern(&fenster);
        return true;
      case TASTE_ENTER:
      case TASTE_F10: {
        auswahl::setze_cString("!");
        const auto fokus = std::find(knoepfe.begin(), knoepfe.end(), e.ziel);
        // e.ziel is the widget the key went to. If that is not one of the buttons, the result is 0
        // even though cString is already "!".
        ergebnis = fokus == knoepfe.end() ? 0 : static_cast<int>(fokus - knoepfe.begin()) + 1;
        Ereignisschleife::schliessen_anfordern(&fenster);
        return true;
      }
      default:
        return false;
    }
  });
  // With no entries nothing gets the focus, and only Esc or closing ends the window.
  auswahl::modal_laufen(fenster, knoepfe.empty() ? nullptr : knoepfe.front(), schleife);
  return ergebnis;
}

}  // namespace docgen
