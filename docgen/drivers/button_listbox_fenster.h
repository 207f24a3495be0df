// The choice windows: the user picks one entry, by a push button per entry
// (ButtonFenster) or from a list box (ListboxFenster). The windows are the
// choice seam's (platform/ui/auswahl.h): on Qt (widgets/auswahl) modal
// TzDialogs, placed and sized from the owner's drawing area, that run their
// own event loop until a choice is made or the window is closed. Both write
// the host variable cString: "ESC" when the window is left with Esc, "!" when
// it is left with Enter or F10 (the callers read it, together with the held
// modifier keys, to tell the ways of leaving apart). The state of Shift, Ctrl
// and Alt at the choosing event (Enter, F10, a click, a double click) is kept
// with the choice for a caller's open plat::ui::WahlTastenRahmen, so that its
// tests right after the choice see a key held at the choice as held, even
// when it was let go before the window closed.
//
//   std::string cFormName;
//   const int n = docgen::ListboxFenster(zeilen, fenster.zeichenflaeche(), cFormName, 0.9);
//   if (n == 0) return false;  // nothing chosen
//
// Answers given ahead: each window first asks the user seam
// (plat::ui::Benutzer::vorgegebene_wahl). The scripted user of tests and of
// the runner answers from its queue: entry N is chosen as if it had been
// marked and Enter pressed, 0 is Esc; without an answer and without a
// display the call fails with plat::ui::KeineWahl, which names the window,
// instead of waiting for a window nobody sees.
#pragma once

#include <string>

#include "platform/runtime/value.h"

class QWidget;

namespace docgen {

// The titles (UTF-8 here; the windows get them as program text).
inline constexpr const char* kButtonFensterTitel =
    "Wählen Sie einen Brief aus !    -    (Edit mit ALT-Taste)";
inline constexpr const char* kListboxFensterTitel =
    "Wählen Sie eine Formularart aus !   -   (nur Formular mit STRG-Taste, nur Inhalt mit "
    "SHIFT-Taste, Editieren mit ALT-Taste)";

// One push button per entry of aInditxt (a list of program texts), the first
// at the top. A click on a button chooses it; Enter or F10 choose the button
// that has the focus (at first the top one). Returns the entry's number
// (from 1), 0 when the window is left with Esc or closed without a choice.
// `oDlg1` is the owner's drawing area (null: the desktop).
int ButtonFenster(const plat::rt::Value& aInditxt = {}, QWidget* oDlg1 = nullptr);

// The entries of aInditxt in a list box, the first one marked. The entries
// are lines as the document index holds them, in Windows-1252; they are
// shown and handed back as program text. A double click on an entry, Enter
// or F10 choose the marked entry: its text goes to cFormName and its number
// (from 1) is returned. Esc returns 0 and empties cFormName; closing the
// window otherwise returns 0 and leaves cFormName alone. `nBreite` is the
// window's width as a share of the owner's (0.6 when empty or left out). The
// host variables nV (margin factor, 1 when there is none) and cBFont (the
// list's font by compound name) shape the list.
//
// An entry with a character that code page 850 cannot hold (such as "–" or
// "€") is shown but cannot be chosen; a message names it when the window opens.
int ListboxFenster(const plat::rt::Value& aInditxt, QWidget* oDlg1, std::string& cFormName,
                   const plat::rt::Value& nBreite = {});

}  // namespace docgen
