// The entry window's buttons for incoming invoices and for the invoice just
// written:
//   "Eingangsrechnung anzeigen…" (Alt+A, Ctrl+O; also a file dropped onto the
//   window): the readable PDF of any e-invoice in the PDF viewer, the
//   verdict of its check in the window's status line;
//   "Anhänge speichern…" (Alt+S): the attachments the invoice shown last
//   carries, into a folder chosen (enabled once an invoice is shown);
//   "Lesbare PDF" (Alt+L): the readable PDF of the invoice of the number in
//   the window, in the viewer;
//   "Hybrid-PDF" (Alt+H): its hybrid, written beside it (a new name when one
//   is there), in the viewer;
//   "Per E-Mail senden" (Alt+M): its hybrid in a new mail to the buyer, the
//   invoice number in the subject.
// Failures are told through plat::ui::benutzer().
#pragma once

#include <QAction>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "einvoice/eingabefenster.h"
#include "einvoice/rechnungssatz.h"

namespace einvoice {

// Makes the five commands as actions of the window, each named as its
// button ("eingang_anzeigen", "anhaenge_speichern", "lesbare_pdf",
// "hybrid_pdf", "per_mail"; Ctrl+O is the first one's shortcut), and adds their buttons to the
// window's free left column: a button triggers its action and is enabled exactly when its action
// is, so the menu bar (fenster_menue.h) and the buttons run the same code. The window takes dropped
// files from then on. `satz` gives the buyer's address. The status line names the file last shown
// and its check's verdict.
void baue_eingangsknoepfe(Eingabefenster& e, const Rechnungssatz& satz);

// The window's action of that name (the names above), or null.
QAction* aktion(const Eingabefenster& e, const char* name);

// The file dialog for an incoming invoice (XML or PDF); nullopt when left.
// Tests put a choice of their own in its place.
using Dateiwahl = std::function<std::optional<std::filesystem::path>(QWidget* besitzer)>;
void setze_dateiwahl(Dateiwahl wahl);  // empty: the file dialog again
// The same for the folder dialog of "Anhänge speichern…".
void setze_ordnerwahl(Dateiwahl wahl);

// The mail with the hybrid: hands address, subject and attachment to the
// desktop's mail composer (xdg-email). 0 when it took them.
int sende_rechnung(const std::string& adresse, const std::string& betreff,
                   const std::filesystem::path& anhang);

}  // namespace einvoice
