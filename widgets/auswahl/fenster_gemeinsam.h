// What the two choice windows share: their place from the owner's size, the
// check that a window can be shown, and the modal run.
#pragma once

#include "platform/gui/ereignisse.h"
#include "platform/gui/koordinaten.h"
#include "platform/ui/auswahl.h"

namespace widgets {
class TzDialog;
}

namespace widgets::auswahl {

// The size of the owner's drawing area; the desktop's when there is none.
plat::gui::Groesse besitzer_groesse(QWidget* oDlg1);
// The window owning a choice window: the owner's window, or none.
QWidget* besitzer_fenster(QWidget* oDlg1);

// The window's place: centred across the owner's width, and across its
// height less 20 pixels, in whole pixels.
plat::gui::Punkt lage(plat::gui::Groesse besitzer, plat::gui::Groesse fenster);

// The integer part of a pixel measure, never below 0.
int pixel(double wert);

// The title and the frame of both windows: a taskbar entry, no minimise and
// no maximise box.
void einrichten(TzDialog& fenster, const plat::ui::Auswahl& a);

// Shift, Ctrl and Alt of a Qt event, as the choice keeps them.
plat::ui::Tastenstand tastenstand(Qt::KeyboardModifiers umschalter);

// Enter or F10, with or without modifier keys: the keys that choose.
bool waehlt(const plat::gui::Ereignis& e);

// Fails with plat::ui::KeineWahl when no window can be shown (no QApplication).
void anzeige_noetig(const plat::ui::Auswahl& a);

// Shows the window application-modal with the focus on `fokus`, runs its
// loop until it closes, then hides it, makes it modeless again and gives the
// focus back to where it was.
void modal_laufen(TzDialog& fenster, QWidget* fokus, plat::gui::Ereignisschleife& schleife);

// The two windows.
plat::ui::Gewaehlt knopf_fenster(const plat::ui::Auswahl& a);
plat::ui::Gewaehlt listen_fenster(const plat::ui::Auswahl& a);

}  // namespace widgets::auswahl
