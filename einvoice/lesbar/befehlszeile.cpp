#include "einvoice/lesbar/befehlszeile.h"

#include <iostream>
#include <string>
#include <system_error>

#include "einvoice/lesbar/hybrid.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "einvoice/pruefen/eingang_pruefen.h"
#include "platform/files/dateien.h"
#include "platform/text/codepage.h"

namespace einvoice::lesbar {
namespace {

namespace fs = std::filesystem;

std::string in_zeichen(const fs::path& p) { return "„" + p.string() + "“"; }

bool dieselbe_datei(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Where the PDF goes, or "" after a message. `standard` is the name without --aus.
fs::path ziel(const fs::path& datei, const std::optional<fs::path>& aus, const fs::path& standard) {
  fs::path z = aus ? *aus : freier_name(standard);
  if (dieselbe_datei(z, datei)) {
    std::cerr << "xrechnung: Die Ausgabe " << in_zeichen(z)
              << " wäre die Eingabedatei selbst; sie wird nicht überschrieben.\n";
    return {};
  }
  std::error_code ec;
  if (fs::is_directory(z, ec)) {
    std::cerr << "xrechnung: Die Ausgabe " << in_zeichen(z) << " ist ein Ordner.\n";
    return {};
  }
  if (aus && fs::exists(z, ec)) {
    std::cerr << "xrechnung: Die vorhandene Datei " << in_zeichen(z) << " wird ersetzt.\n";
  } else if (!aus && z != standard) {
    std::cerr << "xrechnung: " << in_zeichen(standard) << " gibt es schon; das PDF wird als "
              << in_zeichen(z.filename()) << " daneben geschrieben.\n";
  }
  return z;
}

int schreibe(const fs::path& z, const std::string& pdf) {
  const plat::Erfolg geschrieben = plat::files::schreibe_host_datei_atomar(z, pdf);
  if (!geschrieben) {
    std::cerr << "xrechnung: "
              << plat::text::convert_lossy(geschrieben.meldung(), plat::text::CodePage::Cp850,
                                           plat::text::CodePage::Utf8)
              << "\n";
    return 2;
  }
  std::cout << z.string() << std::endl;
  return 0;
}

}  // namespace

fs::path standard_ausgabe(const fs::path& datei) {
  fs::path z = datei;
  z.replace_extension(".pdf");
  if (dieselbe_datei(z, datei) || z == datei) {
    z = datei;
    z.replace_filename(datei.stem().string() + "_lesbar.pdf");
  }
  return z;
}

fs::path hybrid_ausgabe(const fs::path& datei) {
  fs::path z = datei;
  z.replace_filename(datei.stem().string() + "_hybrid.pdf");
  return z;
}

fs::path freier_name(const fs::path& wunsch) {
  std::error_code ec;
  fs::path z = wunsch;
  for (int n = 2; fs::exists(fs::symlink_status(z, ec)); ++n) {
    z = wunsch;
    z.replace_filename(wunsch.stem().string() + "_" + std::to_string(n) +
                       wunsch.extension().string());
  }
  return z;
}

int lesbar_befehl(const fs::path& datei, const std::optional<fs::path>& aus) {
  lesen::Gelesen g = lesen::lies_rechnung_datei(datei);
  if (!g.rechnung) {
    std::cerr << "xrechnung: " << g.fehler << "\n";
    return 2;
  }
  const fs::path z = ziel(datei, aus, standard_ausgabe(datei));
  if (z.empty()) return 2;
  QtOhneBildschirm qt;
  return schreibe(z, lesbares_pdf(*g.rechnung, false, pruefen::pruefvermerk(g.xml)));
}

int hybrid_befehl(const fs::path& datei, const std::optional<fs::path>& aus) {
  lesen::Gelesen g = lesen::lies_rechnung_datei(datei);
  if (!g.rechnung) {
    std::cerr << "xrechnung: " << g.fehler << "\n";
    return 2;
  }
  if (!g.anhang.empty()) {
    std::cerr << "xrechnung: Die Datei " << in_zeichen(datei)
              << " ist schon ein PDF; ein Hybrid entsteht aus der XML-Datei der Rechnung.\n";
    return 2;
  }
  const fs::path z = ziel(datei, aus, hybrid_ausgabe(datei));
  if (z.empty()) return 2;
  QtOhneBildschirm qt;
  Hybrid h = hybrid_pdf(*g.rechnung, g.xml);
  if (!h.fehler.empty()) {
    std::cerr << "xrechnung: Die Datei " << in_zeichen(datei) << ": " << h.fehler << "\n";
    return 2;
  }
  return schreibe(z, h.pdf);
}

}  // namespace einvoice::lesbar
