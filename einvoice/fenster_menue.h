// The entry window's menu bar, and the Alt keys of its controls.
//
//   &Datei     Eingangsrechnung anzeigen… (Strg+O), Anhänge speichern… (Alt+S),
//              Beenden (Esc)
//   &Rechnung  Rechnung schreiben (Alt+X), Arbeitsbeschreibung bearbeiten… (Alt+T),
//              Lesbare PDF (Alt+L), Hybrid-PDF (Alt+H), Per E-Mail senden (Alt+M)
//   H&ilfe     Über das Programm… (name and version)
//
// The entries are the window's own actions (eingang_aktionen.h) and Main's
// commands, so a menu entry runs exactly what its button or key runs. The
// window's loop claims every Alt+letter key for itself; Main hands it to
// taste_des_fensters(), which clicks the button or opens the menu of that key.
#pragma once

#include <functional>

#include "einvoice/eingabefenster.h"

namespace einvoice {

// Main's own commands, which its keys run too.
struct Fensterbefehle {
  std::function<void()> schreiben;     // Alt+X
  std::function<void()> beschreibung;  // Alt+T
  std::function<void()> beenden;       // Esc
};

// Adds the menu bar to the window; after baue_eingangsknoepfe().
void baue_menueleiste(Eingabefenster& e, Fensterbefehle befehle);

// For an Alt+letter key code (327680 + the capital letter): clicks the
// window's button or opens the menu whose mnemonic it is. False when none has it.
bool taste_des_fensters(const Eingabefenster& e, int code);

}  // namespace einvoice
