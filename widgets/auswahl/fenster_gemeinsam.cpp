/*
 * Holds what both choice windows share. It gets the owner's size and owning window, falling back
 * to the desktop and no owner when oDlg1 is null. It also provides centring, pixel clamping, the
 * shared frame setup, the modifier and choosing-key tests, and the QApplication check. Last, it
 * runs a window modally and restores the focus and the active window afterwards.
 */
#include "widgets/auswahl/fenster_gemeinsam.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "platform/ui/benutzer.h"
#include "widgets/dialog/tzdialog.h"

namespace widgets::auswahl {

plat::gui::Groesse besitzer_groesse(QWidget* oDlg1) {
  return oDlg1 ? plat::gui::Groesse{oDlg1->width(), oDlg1->height()} : plat::gui::desktop_groesse();
}

QWidget* besitzer_fenster(QWidget* oDlg1) { return oDlg1 ? oDlg1->window() : nullptr; }

plat::gui::Punkt lage(plat::gui::Groesse besitzer, plat::gui::Groesse fenster) {
  // Example: an owner of 1000 x 700 and a window of 600 x 300 give (200, 210). The added 20 moves
  // the window 10 pixels lower than plain centring would.
  return {(besitzer.breite - fenster.breite) / 2, (besitzer.hoehe - fenster.hoehe + 20) / 2};
}

int pixel(double wert) {
  // NaN and negative values fail the comparison and give 0. Values are capped at 1e6 before the
  // cast so that the int conversion stays in range.
  if (!(wert > 0)) return 0;
  return static_cast<int>(std::min(std::trunc(wert), 1e6));
}

void einrichten(TzDialog& fenster, const plat::ui::Auswahl& a) {
  fenster.setze_titel(a.titel);
  fenster.setze_taskleiste(true);
  fenster.setze_minimieren(false);
  fenster.setze_maximieren(false);
}

plat::ui::Tastenstand tastenstand(Qt::KeyboardModifiers umschalter) {
  plat::ui::Tastenstand t;
  t.shift = umschalter.testFlag(Qt::ShiftModifier);
  t.ctrl = umschalter.testFlag(Qt::ControlModifier);
  t.alt = umschalter.testFlag(Qt::AltModifier);
  return t;
}

bool waehlt(const plat::gui::Ereignis& e) {
  return e.grundtaste == plat::gui::TASTE_ENTER || e.grundtaste == plat::gui::TASTE_F10;
}

void anzeige_noetig(const plat::ui::Auswahl& a) {
  // Only a QApplication can show widgets; a bare QCoreApplication fails here as well.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  throw plat::ui::KeineWahl(plat::ui::keine_anzeige(a));
}

void modal_laufen(TzDialog& fenster, QWidget* fokus, plat::gui::Ereignisschleife& schleife) {
  // QPointer turns to null if the widget is destroyed while the loop runs, so the focus is only
  // given back to widgets that still exist.
  const QPointer<QWidget> fokus_vorher = QApplication::focusWidget();
  const QPointer<QWidget> besitzer = fenster.parentWidget();
  fenster.setze_modal(true);
  fenster.erzeuge();
  fenster.activateWindow();
  if (fokus) fokus->setFocus();
  schleife.laufe();
  // Hidden before it turns modeless: Qt releases the other windows from a
  // modal window only when it is hidden as a modal one.
  fenster.hide();
  fenster.setze_modal(false);
  if (besitzer) besitzer->activateWindow();
  if (fokus_vorher) fokus_vorher->setFocus();
}

}  // namespace widgets::auswahl
