// The window of ListboxFenster: the entries in a list box, the first that can
// be chosen marked. A double click on an entry, Enter or F10 choose the
// marked entry; an entry that cannot be chosen is shown greyed and does
// nothing; Esc leaves the window.
#include <QListWidget>
#include <memory>
#include <vector>

#include "platform/gui/schrift.h"
#include "platform/process/uhr.h"
#include "widgets/auswahl/fenster_gemeinsam.h"
#include "widgets/dialog/tzdialog.h"

namespace widgets::auswahl {

using plat::ui::Gewaehlt;

Gewaehlt listen_fenster(const plat::ui::Auswahl& a) {
  using namespace plat::gui;
  auto* oDlg1 = static_cast<QWidget*>(a.besitzer);
  const int anzahl = static_cast<int>(a.eintraege.size());
  auto waehlbar = [&](int nummer) {
    return nummer >= 1 && nummer <= anzahl && a.waehlbar[static_cast<std::size_t>(nummer - 1)];
  };

  const Groesse besitzer = besitzer_groesse(oDlg1);
  const Groesse groesse{pixel(besitzer.breite * a.breite), pixel(besitzer.hoehe * 0.8)};
  TzDialog fenster(nullptr, besitzer_fenster(oDlg1), lage(besitzer, groesse), groesse, {}, true);
  einrichten(fenster, a);
  // Filled out of sight: nothing is drawn until the list is complete.
  fenster.setUpdatesEnabled(false);
  fenster.setze_hintergrund(7);
  fenster.setFocus();

  const int rand = pixel(12 * a.rand);
  const int abzug = pixel(20 * a.rand);
  const Groesse fl = fenster.flaeche_groesse();
  auto* liste = new QListWidget(fenster.zeichenflaeche());
  platziere(liste, {rand, rand}, {std::max(0, fl.breite - abzug), std::max(0, fl.hoehe - abzug)});
  if (a.schrift) liste->setFont(schrift(*a.schrift));
  // The list fills at a visible pace; the pauses keep the other windows
  // painting and take no input.
  plat::process::uhr().schlafe(2);
  for (int i = 1; i <= anzahl; ++i) {
    const std::string& text = a.eintraege[static_cast<std::size_t>(i - 1)];
    auto* eintrag = new QListWidgetItem(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), liste);
    if (!waehlbar(i)) eintrag->setFlags(Qt::NoItemFlags);
    plat::process::uhr().schlafe(2);
  }
  for (int i = 1; i <= anzahl; ++i) {
    if (waehlbar(i)) {
      liste->setCurrentRow(i - 1);
      break;
    }
  }
  fenster.setUpdatesEnabled(true);
  fenster.update();

  Gewaehlt ergebnis;
  std::unique_ptr<Ereignisschleife> schleife;
  // Chooses the entry of that number, when it can be chosen, with the
  // modifier keys held at the choosing event.
  auto waehle = [&](int nummer, Gewaehlt::Wie wie) {
    if (!waehlbar(nummer)) return;
    ergebnis = {wie, nummer, tastenstand(schleife->umschalter())};
    Ereignisschleife::schliessen_anfordern(&fenster);
  };
  QObject::connect(liste, &QListWidget::itemDoubleClicked, &fenster, [&](QListWidgetItem* item) {
    waehle(liste->row(item) + 1, Gewaehlt::Wie::Klick);
  });

  schleife = std::make_unique<Ereignisschleife>(&fenster, [&](const Ereignis& e) {
    if (e.code != EREIGNIS_TASTATUR) return false;
    if (e.p1 == TASTE_ESC) {
      ergebnis = {Gewaehlt::Wie::Esc, 0, {}};
      Ereignisschleife::schliessen_anfordern(&fenster);
      return true;
    }
    if (waehlt(e)) {
      // On an entry that cannot be chosen the key does nothing.
      waehle(liste->currentRow() + 1, Gewaehlt::Wie::Taste);
      return true;
    }
    return false;
  });
  modal_laufen(fenster, liste, *schleife);
  plat::process::uhr().schlafe(5);
  return ergebnis;
}

}  // namespace widgets::auswahl
