// The window of ButtonFenster: one push button per entry, the first at the
// top. A click on a button chooses it; Enter or F10 choose the button that has
// the focus (at first the top one); Esc leaves it.
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <vector>

#include "widgets/auswahl/fenster_gemeinsam.h"
#include "widgets/dialog/tzdialog.h"

namespace widgets::auswahl {

using plat::ui::Gewaehlt;

// The window is 0.6 of the owner's width and 200 + 25 per entry high, placed by lage. Four entries
// on a 1000 x 700 owner give 600 x 300 at (200, 210). The result stays default-constructed unless
// a click, Esc or a choosing key sets it.
Gewaehlt knopf_fenster(const plat::ui::Auswahl& a) {
  using namespace plat::gui;
  auto* oDlg1 = static_cast<QWidget*>(a.besitzer);
  const int n = static_cast<int>(a.eintraege.size());
  const Groesse besitzer = besitzer_groesse(oDlg1);
  const Groesse groesse{pixel(besitzer.breite * 0.6), 200 + 25 * n};
  TzDialog fenster(nullptr, besitzer_fenster(oDlg1), lage(besitzer, groesse), groesse, {}, true);
  einrichten(fenster, a);
  fenster.setFocus();

  QWidget* flaeche = fenster.zeichenflaeche();
  const Groesse fl = fenster.flaeche_groesse();
  Gewaehlt ergebnis;
  std::unique_ptr<Ereignisschleife> schleife;
  std::vector<QPushButton*> knoepfe;
  for (int i = 1; i <= n; ++i) {
    const std::string& text = a.eintraege[static_cast<std::size_t>(i - 1)];
    auto* knopf = new QPushButton(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), flaeche);
    // The y grows with the distance from the last entry, so entry 1 of 4 sits at 120 and entry 4
    // at 30. In the test's lower-left reading, that puts the first entry at the top.
    platziere(knopf, {10, 30 * (n - i + 1)}, {std::max(0, fl.breite - 10), 24});
    knopf->setFocusPolicy(Qt::StrongFocus);
    // Auto-default is off, leaving Enter to the loop's filter below.
    knopf->setAutoDefault(false);
    // Captures schleife by reference even though it is created after the buttons. A click can only
    // arrive once the loop runs, and by then schleife is set.
    QObject::connect(knopf, &QPushButton::clicked, &fenster, [&ergebnis, &fenster, &schleife, i] {
      ergebnis = {Gewaehlt::Wie::Klick, i, tastenstand(schleife->umschalter())};
      Ereignisschleife::schliessen_anfordern(&fenster);
    });
    knoepfe.push_back(knopf);
  }

  // Returning true consumes the event. Esc gives 0 and keeps no modifiers. Enter or F10 choose the
  // button that the event targets, counted from 1, or 0 when the target is none of them.
  schleife = std::make_unique<Ereignisschleife>(&fenster, [&](const Ereignis& e) {
    if (e.code != EREIGNIS_TASTATUR) return false;
    if (e.p1 == TASTE_ESC) {
      ergebnis = {Gewaehlt::Wie::Esc, 0, {}};
      Ereignisschleife::schliessen_anfordern(&fenster);
      return true;
    }
    if (!waehlt(e)) return false;
    const auto fokus = std::find(knoepfe.begin(), knoepfe.end(), e.ziel);
    ergebnis = {Gewaehlt::Wie::Taste,
                fokus == knoepfe.end() ? 0 : static_cast<int>(fokus - knoepfe.begin()) + 1,
                tastenstand(schleife->umschalter())};
    Ereignisschleife::schliessen_anfordern(&fenster);
    return true;
  });
  // The focus starts on the top button; with no entries it stays where einrichten left the window.
  modal_laufen(fenster, knoepfe.empty() ? nullptr : knoepfe.front(), *schleife);
  return ergebnis;
}

}  // namespace widgets::auswahl
