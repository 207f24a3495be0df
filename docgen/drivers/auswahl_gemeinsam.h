// What the two choice windows share: their place from the owner's size, the
// entries of the list argument, the host variable cString and the modal run.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/ereignisse.h"
#include "platform/gui/koordinaten.h"
#include "platform/runtime/value.h"

namespace einvoice {
class TzDialog;
}

namespace docgen::auswahl {

// The size of the owner's drawing area; the desktop's when there is none.
plat::gui::Groesse besitzer_groesse(QWidget* oDlg1);
// The window owning a choice window: the owner's window, or none.
QWidget* besitzer_fenster(QWidget* oDlg1);

// The window's place: centred across the owner's width, and across its
// height less 20 pixels, in whole pixels.
plat::gui::Punkt lage(plat::gui::Groesse besitzer, plat::gui::Groesse fenster);

// The integer part of a pixel measure, never below 0.
int pixel(double wert);

// The texts of the list argument (other values as their text); no value
// gives no entries. Anything else is an error of the caller (Laufzeitfehler).
std::vector<std::string> eintraege(const plat::rt::Value& liste, const char* funktion);

// Sets the host variable cString (created where the host keeps its variables
// when none is visible).
void setze_cString(const char* wert);

// Fails with plat::ui::KeineWahl when no window can be shown (no QApplication).
void anzeige_noetig(const std::string& fenster, const std::string& titel);

// Shows the window application-modal with the focus on `fokus`, runs its
// loop until it closes, then hides it, makes it modeless again and gives the
// focus back to where it was.
void modal_laufen(einvoice::TzDialog& fenster, QWidget* fokus,
                  plat::gui::Ereignisschleife& schleife);

}  // namespace docgen::auswahl
