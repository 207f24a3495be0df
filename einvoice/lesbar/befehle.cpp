#include "einvoice/lesbar/befehle.h"

#include <iostream>
#include <string>
#include <system_error>

#include "einvoice/lesbar/hybrid.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "platform/files/dateien.h"
#include "platform/text/codepage.h"

namespace einvoice::lesbar {
namespace {

namespace fs = std::filesystem;

std::string in_zeichen(const fs::path& p) { return "\xE2\x80\x9E" + p.string() + "\xE2\x80\x9C"; }

bool dieselbe_datei(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Where the PDF goes, or "" after a message.
fs::path ziel(const fs::path& datei, const std::optional<fs::path>& aus) {
  fs::path z = aus ? *aus : standard_ausgabe(datei);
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

int lesbar_befehl(const fs::path& datei, const std::optional<fs::path>& aus) {
  lesen::Gelesen g = lesen::lies_rechnung_datei(datei);
  if (!g.rechnung) {
    std::cerr << "xrechnung: " << g.fehler << "\n";
    return 2;
  }
  const fs::path z = ziel(datei, aus);
  if (z.empty()) return 2;
  QtOhneBildschirm qt;
  return schreibe(z, lesbares_pdf(*g.rechnung));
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
  const fs::path z = ziel(datei, aus);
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
