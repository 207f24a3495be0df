// Showing an e-invoice to the clerk: its readable PDF is written into the
// user's cache folder under a name that replaces no other file there, and
// handed to the PDF viewer.
//
//   plat::Ergebnis<std::filesystem::path> pdf = zeige_rechnung("/srv/post/R17.xml");
//   if (!pdf) plat::ui::benutzer().meldung(pdf.meldung());
//
// The viewer is the office's viewer launcher (Reader DC, else Acrobat DC, at
// their paths on drive C:) where one is set up, else the desktop's opener
// (xdg-open). A QGuiApplication must exist (the window's, or QtOhneBildschirm).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "einvoice/lesen/rechnung.h"
#include "platform/ergebnis/ergebnis.h"

namespace einvoice::lesbar {

// $XDG_CACHE_HOME/bestattung, or ~/.cache/bestattung.
std::filesystem::path cache_ordner();

// Writes the readable PDF of `r` into the cache folder, named after `datei`
// ("R17.xml" -> "R17.pdf", "R17_2.pdf" when that is taken); its path.
// `pruefung`: the official check's verdict lines for the first page.
plat::Ergebnis<std::filesystem::path> pdf_im_cache(const lesen::Rechnung& r,
                                                   const std::filesystem::path& datei,
                                                   const std::vector<std::string>& pruefung = {});

// Hands the PDF (a host path) to the viewer. Fails (FehlerArt::Programm) when
// the viewer cannot be started or ends at once with a failing status.
plat::Erfolg zeige_pdf(const std::filesystem::path& pdf);

// Reads the invoice in `datei` (XML or PDF), writes its readable PDF into the
// cache folder and shows it; the PDF's path. Messages are program text
// (code page 850) and name the file. `pruefung`, when given, receives the
// check's verdict lines the PDF shows (UTF-8; none when no rules folder is
// set up), also when the viewer then fails.
plat::Ergebnis<std::filesystem::path> zeige_rechnung(const std::filesystem::path& datei,
                                                     std::vector<std::string>* pruefung = nullptr);

// xrechnung --anzeigen DATEI: prints the PDF's path and returns 0, or prints
// why nothing was shown on standard error and returns 2.
int anzeigen_befehl(const std::filesystem::path& datei);

// Program text (code page 850) of a UTF-8 message of the reader: typographic
// quotes become plain ones, what code page 850 lacks becomes "?".
std::string programmtext(std::string_view utf8);

}  // namespace einvoice::lesbar
