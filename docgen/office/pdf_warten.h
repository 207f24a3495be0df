// Waiting for a converter's file: the system learns that a conversion has
// finished only from the file system. The wait is woken by the file system
// (inotify on the file's folder) as soon as a file there is written or renamed
// into place, and looks at the file every 50 ms besides (where the folder
// cannot be watched, that is all it does), so the user waits no longer than
// the converter needs. It compares the file's modification time with the
// start of the conversion at full precision, so that a PDF written shortly
// before the start (in the same second, too) is not taken for the new one.
// Sleeping and the clock go through the clock seam (platform/process/uhr.h).
//
//   const auto start = plat::process::uhr().jetzt();
//   office::starte(office::kWriter, ..., true);
//   if (!warte_auf_neue_datei("C:\\DERA\\HTML_Brief.pdf", start, kPdfWartezeit)) ...
//
// The conversions themselves take the road of umwandlung.h, which waits here.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/process/uhr.h"

namespace docgen::office {

// How often the file is looked at.
inline constexpr std::chrono::milliseconds kPdfBlick{50};
// The bounds: 21 passes of a second (the letter; a form whose PDF exists
// from before), 21 passes of half a second (a form whose PDF does not exist yet).
inline constexpr std::chrono::milliseconds kPdfWartezeit{21000};
inline constexpr std::chrono::milliseconds kPdfWartezeitKurz{10500};

// Whether the file exists with a modification time not earlier than `start`.
bool datei_neu_seit(std::string_view windows_pfad, plat::process::Uhr::Zeitpunkt start);

// Looks at once and then every `blick` until `fertig` holds (true) or `grenze`
// has passed since the call (false); a change in the folder of the file
// `beobachtet` (a Windows path), when given, brings the next look forward.
// `fortschritt`, when given, is called after each look that did not find it
// done with the part of `grenze` that has passed (0 to 1), for a progress bar.
bool warte_bis(const std::function<bool()>& fertig, std::chrono::milliseconds grenze,
               std::chrono::milliseconds blick = kPdfBlick,
               const std::function<void(double)>& fortschritt = {},
               std::string_view beobachtet = {});

// warte_bis() for the file being new since `start`, looked at every kPdfBlick
// and whenever its folder changes.
bool warte_auf_neue_datei(std::string_view windows_pfad, plat::process::Uhr::Zeitpunkt start,
                          std::chrono::milliseconds grenze,
                          const std::function<void(double)>& fortschritt = {});

}  // namespace docgen::office
