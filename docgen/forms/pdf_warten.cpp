/*
 * Tells whether a file was written at or after a given moment, and polls for that up to a time
 * limit, passing the elapsed share (0 to 1) to an optional progress callback.
 */
#include "docgen/forms/pdf_warten.h"

#include <algorithm>

#include "platform/files/dateizeit.h"

namespace docgen {

bool datei_neu_seit(std::string_view windows_pfad, plat::process::Uhr::Zeitpunkt start) {
  const auto zeit = plat::files::aenderungszeit(windows_pfad);
  // A file with no modification time counts as not new; a time equal to start counts as new.
  return zeit && *zeit >= start;
}

bool warte_auf_neue_datei(std::string_view windows_pfad, plat::process::Uhr::Zeitpunkt start,
                          std::chrono::milliseconds grenze,
                          const std::function<void(double)>& fortschritt) {
  auto& uhr = plat::process::uhr();
  const auto beginn = uhr.jetzt();
  const long blick = static_cast<long>(kPdfBlick.count() / 10);  // hundredths of a second
  for (;;) {
    if (datei_neu_seit(windows_pfad, start)) return true;
    const auto vergangen = uhr.jetzt() - beginn;
    if (fortschritt) {
      const double anteil = std::chrono::duration<double>(vergangen) / grenze;
      fortschritt(std::clamp(anteil, 0.0, 1.0));
    }
    // Before giving up, the file has been checked once more and the progress reported as 1, since
    // the share is clamped.
    if (vergangen >= grenze) return false;
    uhr.schlafe(blick);
  }
}

}  // namespace docgen
