// Whether the entry window can be shown: without a display Qt would abort the
// program with a list of its platform plugins; this program says so in German
// and ends with status 1 instead.
//
//   if (!bildschirm_da()) { std::cerr << kKeinBildschirm; return 1; }
//   fehlender_bildschirm_beendet();   // before QApplication: an unreachable display ends cleanly
#pragma once

namespace xrechnung {

inline constexpr const char* kKeinBildschirm =
    "xrechnung: Das Eingabefenster braucht einen Bildschirm (DISPLAY oder WAYLAND_DISPLAY ist "
    "nicht gesetzt oder nicht erreichbar).\n"
    "Ohne Bildschirm: xrechnung --write DATEI, --lesbar DATEI oder --hybrid DATEI "
    "(xrechnung --help).\n";

inline constexpr const char* kAnzeigeOhneBildschirm =
    "xrechnung: Zum Anzeigen einer Rechnung braucht es einen Bildschirm (DISPLAY oder "
    "WAYLAND_DISPLAY ist nicht gesetzt). Ohne Bildschirm: xrechnung --lesbar DATEI schreibt "
    "das lesbare PDF.\n";

// False when the environment names no display for the platform Qt would use.
bool bildschirm_da();

// False when the environment names no display a PDF viewer could open on
// (DISPLAY or WAYLAND_DISPLAY), whatever platform Qt would use.
bool anzeige_da();

// Turns Qt's fatal "no platform plugin could be initialized" into the message
// above and exit status 1.
void fehlender_bildschirm_beendet();

}  // namespace xrechnung
