#include "einvoice/lesbar/anzeigen.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include "docgen/office/umwandlung.h"
#include "einvoice/lesbar/befehlszeile.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "einvoice/pruefen/eingang_pruefen.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/process/meldungsfenster_starten.h"
#include "platform/process/programm.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace einvoice::lesbar {
namespace {

namespace fs = std::filesystem;
using plat::text::cp850;

// How long a viewer may take to say that it cannot show the file.
constexpr std::chrono::milliseconds kAntwortZeit{5000};

std::string umgebung(const char* name) {
  const char* w = std::getenv(name);
  return w ? std::string(w) : std::string();
}

}  // namespace

std::string programmtext(std::string_view utf8) {
  std::string t;
  t.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // U+201E and U+201C, the German quotes, are E2 80 9E and E2 80 9C.
    if (utf8.substr(i, 2) == "\xE2\x80" && i + 2 < utf8.size() &&
        (utf8[i + 2] == '\x9E' || utf8[i + 2] == '\x9C')) {
      t += '"';
      i += 2;
      continue;
    }
    t += utf8[i];
  }
  return plat::text::convert_lossy(t, plat::text::CodePage::Utf8, plat::text::CodePage::Cp850);
}

fs::path cache_ordner() {
  const std::string xdg = umgebung("XDG_CACHE_HOME");
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "bestattung";
  return fs::path(umgebung("HOME")) / ".cache" / "bestattung";
}

plat::Ergebnis<fs::path> pdf_im_cache(const lesen::Rechnung& r, const fs::path& datei,
                                      const std::vector<std::string>& pruefung) {
  const fs::path ordner = cache_ordner();
  std::error_code ec;
  fs::create_directories(ordner, ec);
  if (ec || !fs::is_directory(ordner, ec)) {
    return plat::fehler(plat::FehlerArt::Schreiben, cp850("Der Ordner für die Anzeige ") +
                                                        programmtext(ordner.string()) +
                                                        cp850(" kann nicht angelegt werden."));
  }
  std::string stamm = datei.stem().string();
  if (stamm.empty()) stamm = "Rechnung";
  const fs::path ziel = freier_name(ordner / (stamm + ".pdf"));
  if (plat::Erfolg f =
          plat::files::schreibe_host_datei_atomar(ziel, lesbares_pdf(r, false, pruefung));
      !f) {
    return std::move(f).fehler();
  }
  return ziel;
}

plat::Erfolg zeige_pdf(const fs::path& pdf) {
  const std::string_view betrachter = docgen::office::adobe_programm();
  int r = 0;
  if (!betrachter.empty()) {
    r = plat::process::starte_host_mit_antwort(
        {plat::files::host_pfad(betrachter).string(), pdf.string()}, kAntwortZeit);
  } else {
    r = plat::process::starte_host_mit_antwort({"xdg-open", pdf.string()}, kAntwortZeit, true);
  }
  if (r == plat::process::kGestartet) return {};
  const std::string wer = betrachter.empty() ? std::string("xdg-open") : std::string(betrachter);
  return plat::fehler(plat::FehlerArt::Programm,
                      cp850("Die lesbare Rechnung ") + programmtext(pdf.string()) +
                          cp850(" konnte nicht angezeigt werden: Das Anzeigeprogramm ") + wer +
                          (r == plat::process::kNichtGefunden ? cp850(" ist nicht installiert.")
                                                              : cp850(" hat sie nicht geöffnet.")));
}

plat::Ergebnis<fs::path> zeige_rechnung(const fs::path& datei, std::vector<std::string>* pruefung) {
  const lesen::Gelesen g = lesen::lies_rechnung_datei(datei);
  if (!g.rechnung) return plat::fehler(plat::FehlerArt::Unlesbar, programmtext(g.fehler));
  std::vector<std::string> vermerk = pruefen::pruefvermerk(g.xml);
  if (pruefung) *pruefung = vermerk;
  plat::Ergebnis<fs::path> pdf = pdf_im_cache(*g.rechnung, datei, vermerk);
  if (!pdf) return pdf;
  if (plat::Erfolg gezeigt = zeige_pdf(*pdf); !gezeigt) return std::move(gezeigt).fehler();
  return pdf;
}

int anzeigen_befehl(const fs::path& datei) {
  QtOhneBildschirm qt;
  const plat::Ergebnis<fs::path> pdf = zeige_rechnung(datei);
  if (!pdf) {
    const std::string text = plat::text::convert_lossy(pdf.meldung(), plat::text::CodePage::Cp850,
                                                       plat::text::CodePage::Utf8);
    std::cerr << "xrechnung: " << text << "\n";
    // Run from the desktop (a double click), the clerk reads no standard error.
    (void)plat::process::zeige_im_meldungsfenster("E-Rechnung anzeigen", text);
    // A viewer that could not show it: the PDF is written, only not shown.
    return pdf.art() == plat::FehlerArt::Programm ? 1 : 2;
  }
  std::cout << pdf->string() << std::endl;
  return 0;
}

}  // namespace einvoice::lesbar
