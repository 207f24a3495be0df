/*
 * Helpers shared by the choice windows. `besitzer_groesse` and `lage` give a window its size base
 * and its centred place. `pixel` turns a computed measure into a bounded whole pixel count.
 * `eintraege` flattens the list argument into strings. The window code calls `anzeige_noetig`
 * before it builds anything and calls `modal_laufen` last, which wraps the event loop with the
 * modal switch and the focus hand-back.
 */
#include "docgen/drivers/auswahl_gemeinsam.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "einvoice/tzdialog.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/runtime/variablen.h"
#include "platform/ui/benutzer.h"

namespace docgen::auswahl {

plat::gui::Groesse besitzer_groesse(QWidget* oDlg1) {
  return oDlg1 ? plat::gui::Groesse{oDlg1->width(), oDlg1->height()} : plat::gui::desktop_groesse();
}

QWidget* besitzer_fenster(QWidget* oDlg1) { return oDlg1 ? oDlg1->window() : nullptr; }

plat::gui::Punkt lage(plat::gui::Groesse besitzer, plat::gui::Groesse fenster) {
  // Integer division truncates. For example, an owner of 800×600 and a window of 480×300 give x =
  // 320/2 = 160 and y = (300+20)/2 = 160. A window larger than its owner gets negative
  // coordinates.
  return {(besitzer.breite - fenster.breite) / 2, (besitzer.hoehe - fenster.hoehe + 20) / 2};
}

int pixel(double wert) {
  // The negated comparison also catches NaN, so NaN, zero and negative values all give 0.
  if (!(wert > 0)) return 0;
  // The cap of 1e6 keeps the cast to int in range. For example, 479.9 becomes 479.
  return static_cast<int>(std::min(std::trunc(wert), 1e6));
}

std::vector<std::string> eintraege(const plat::rt::Value& liste, const char* funktion) {
  std::vector<std::string> r;
  if (liste.ist_nil()) return r;
  if (!liste.ist_liste()) {
    throw plat::rt::Laufzeitfehler(std::string(funktion) +
                                   ": die Eintr\x84ge m\x81ssen eine Liste von Texten sein");
  }
  for (const plat::rt::Value& v : *liste.liste())
    r.push_back(v.ist_text() ? v.text() : plat::rt::als_text(v));
  return r;
}

void setze_cString(const char* wert) { plat::rt::setze_variable("cString", plat::rt::Value(wert)); }

void anzeige_noetig(const std::string& fenster, const std::string& titel) {
  // A plain QCoreApplication, or no application at all, fails the cast, so the run stops here
  // instead of waiting.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  throw plat::ui::KeineWahl("Ohne Bildschirm kann niemand im Auswahlfenster " + fenster + " (\"" +
                            titel + "\") w\x84hlen, und es ist keine Wahl vorgegeben.");
}

void modal_laufen(einvoice::TzDialog& fenster, QWidget* fokus,
                  plat::gui::Ereignisschleife& schleife) {
  // QPointer turns null if the widget is destroyed while the loop runs, so the focus and
  // activation calls afterwards skip widgets that no longer exist.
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

}  // namespace docgen::auswahl
