// xrechnung --anzeigen DATEI: an e-invoice (CII, UBL, hybrid PDF) shown as its
// readable PDF, as a double click on it in the file manager does (the viewer's
// desktop entry runs this). The PDF goes to the user's cache folder
// ($XDG_CACHE_HOME/bestattung, else ~/.cache/bestattung) under a name no other
// file has (never beside a mail attachment, never over anything), and is
// handed to the office's PDF viewer launcher on drive C: where it is set up,
// else to xdg-open.
//
// Prints the PDF's path. Returns 0 when it was written and handed to the
// viewer; 1 when it was written but could not be shown (no display, the viewer
// failed; a German message on standard error says why); 2 when nothing was
// written.
#pragma once

#include <filesystem>

namespace xrechnung {

int anzeigen_befehl(const std::filesystem::path& datei);

}  // namespace xrechnung
