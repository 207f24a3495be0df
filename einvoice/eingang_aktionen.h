// The entry window's buttons for incoming invoices and for the invoice just
// written:
//   "Eingangsrechnung anzeigen…" (Alt+A, Ctrl+O; also a file dropped onto the
//   window): the readable PDF of any e-invoice in the PDF viewer;
//   "Lesbare PDF" (Alt+L): the readable PDF of the invoice of the number in
//   the window, in the viewer;
//   "Hybrid-PDF" (Alt+H): its hybrid, written beside it (a new name when one
//   is there), in the viewer;
//   "Per E-Mail senden" (Alt+M): its hybrid in a new mail to the buyer, the
//   invoice number in the subject.
// Failures are told through plat::ui::benutzer().
#pragma once

#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "einvoice/eingabefenster.h"
#include "einvoice/rechnungssatz.h"

namespace einvoice {

// The key codes of the buttons' mnemonics (Alt+letter, as the window's
// event loop delivers them: 327680 + the letter).
inline constexpr int kAltTaste = 327680;

// Adds the buttons to the window's free left column and connects them; the
// window takes dropped files from then on. `satz` gives the buyer's address.
// The window's loop claims every Alt+letter for itself: it hands the key to
// knopf_fuer_taste(), whose button it clicks.
void baue_eingangsknoepfe(Eingabefenster& e, const Rechnungssatz& satz);

// The button of an Alt+letter key code, or null.
QPushButton* knopf_fuer_taste(const Eingabefenster& e, int code);

// The file dialog for an incoming invoice (XML or PDF); nullopt when left.
// Tests put a choice of their own in its place.
using Dateiwahl = std::function<std::optional<std::filesystem::path>(QWidget* besitzer)>;
void setze_dateiwahl(Dateiwahl wahl);  // empty: the file dialog again

// The mail with the hybrid: hands address, subject and attachment to the
// desktop's mail composer (xdg-email). 0 when it took them.
int sende_rechnung(const std::string& adresse, const std::string& betreff,
                   const std::filesystem::path& anhang);

}  // namespace einvoice
