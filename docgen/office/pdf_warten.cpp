#include "docgen/office/pdf_warten.h"

#include <algorithm>
#include <optional>

#include "platform/files/dateiwaechter.h"
#include "platform/files/dateizeit.h"

namespace docgen::office {

bool datei_neu_seit(std::string_view windows_pfad, plat::process::Uhr::Zeitpunkt start) {
  const auto zeit = plat::files::aenderungszeit(windows_pfad);
  return zeit && *zeit >= start;
}

bool warte_bis(const std::function<bool()>& fertig, std::chrono::milliseconds grenze,
               std::chrono::milliseconds blick, const std::function<void(double)>& fortschritt,
               std::string_view beobachtet) {
  auto& uhr = plat::process::uhr();
  const auto beginn = uhr.jetzt();
  const long hundertstel = static_cast<long>(blick.count() / 10);
  // Watching begins before the first look, so that no change after it is missed.
  std::optional<plat::files::DateiWaechter> waechter;
  if (!beobachtet.empty()) waechter.emplace(beobachtet);
  for (;;) {
    if (fertig()) return true;
    const auto vergangen = uhr.jetzt() - beginn;
    if (fortschritt) {
      const double anteil = std::chrono::duration<double>(vergangen) / grenze;
      fortschritt(std::clamp(anteil, 0.0, 1.0));
    }
    if (vergangen >= grenze) return false;
    if (waechter) {
      uhr.warte_auf(waechter->fd(), hundertstel);
      waechter->leeren();
    } else {
      uhr.schlafe(hundertstel);
    }
  }
}

bool warte_auf_neue_datei(std::string_view windows_pfad, plat::process::Uhr::Zeitpunkt start,
                          std::chrono::milliseconds grenze,
                          const std::function<void(double)>& fortschritt) {
  return warte_bis([&] { return datei_neu_seit(windows_pfad, start); }, grenze, kPdfBlick,
                   fortschritt, windows_pfad);
}

}  // namespace docgen::office
