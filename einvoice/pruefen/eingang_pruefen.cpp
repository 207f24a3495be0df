#include "einvoice/pruefen/eingang_pruefen.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "einvoice/lesen/rechnung_lesen.h"
#include "einvoice/pruefen/regelordner.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace fs = std::filesystem;

namespace einvoice::pruefen {

namespace {

// Errors shown on the PDF's first page; the full list is --pruefen's.
constexpr std::size_t kFehlerAufDerSeite = 12;

std::string utf8(const std::string& cp850) {
  return plat::text::convert_lossy(cp850, plat::text::CodePage::Cp850, plat::text::CodePage::Utf8);
}

}  // namespace

plat::Ergebnis<Urteil> pruefe_in_sitzung(std::string_view xml) {
  static std::unique_ptr<Pruefer> sitzung;
  const std::optional<fs::path> ordner = regelordner();
  if (!ordner) {
    return plat::fehler(
        plat::FehlerArt::Fehlt,
        plat::text::cp850(
            "Für die Prüfung ist kein Regelordner eingerichtet: Die Umgebungsvariable "
            "BT_XRECHNUNG_REGELN oder die Zeile \"Regeln=ORDNER\" in " +
            std::string(kEinstellungen) +
            " nennt den Ordner mit den amtlichen Regeln (xsd/, cen/, xrechnung/), wie die KoSIT "
            "sie mit dem Standard XRechnung veröffentlicht (www.xoev.de, \"Validator-Konfiguration "
            "XRechnung\")."));
  }
  if (!sitzung || sitzung->regelordner() != *ordner) sitzung = std::make_unique<Pruefer>(*ordner);
  return sitzung->pruefe(xml);
}

int pruefen_befehl(const fs::path& datei) {
  std::error_code ec;
  std::string bytes;
  {
    std::ifstream in(datei, std::ios::binary);
    const auto groesse = fs::file_size(datei, ec);
    if (!in || ec || !fs::is_regular_file(datei, ec)) {
      std::cerr << "xrechnung: Die Datei " << datei.string() << " kann nicht gelesen werden.\n";
      return 2;
    }
    if (groesse > lesen::kGroessteDatei) {
      std::cerr << "xrechnung: Die Datei " << datei.string() << " ist zu groß für eine Rechnung.\n";
      return 2;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A hybrid PDF: its embedded invoice XML is what is checked.
  if (bytes.rfind("%PDF", 0) == 0) {
    lesen::Gelesen g = lesen::lies_rechnung(bytes, datei.string());
    if (g.xml.empty()) {
      std::cerr << "xrechnung: " << g.fehler << "\n";
      return 2;
    }
    bytes = std::move(g.xml);
  }
  const plat::Ergebnis<Urteil> u = pruefe_in_sitzung(bytes);
  if (!u) {
    std::cerr << "xrechnung: " << datei.string() << ": " << utf8(u.meldung()) << "\n";
    return pruef_status(u.fehler());
  }
  for (const Befund& b : u->befunde) std::cout << befund_zeile(b) << "\n";
  std::cout << urteil_zeile(*u) << std::endl;
  return u->gueltig() ? 0 : 1;
}

std::vector<std::string> pruefvermerk(std::string_view xml) {
  if (!regelordner()) return {};
  const plat::Ergebnis<Urteil> u = pruefe_in_sitzung(xml);
  if (!u) return {"Nicht geprüft nach XRechnung 3.0: " + utf8(u.meldung())};
  std::vector<std::string> zeilen = {urteil_zeile(*u)};
  std::size_t gezeigt = 0;
  const int fehler = u->anzahl(Stufe::Fehler);
  for (const Befund& b : u->befunde) {
    if (b.stufe != Stufe::Fehler) continue;
    if (gezeigt++ == kFehlerAufDerSeite) {
      zeilen.push_back("… und " + std::to_string(fehler - static_cast<int>(kFehlerAufDerSeite)) +
                       " weitere Fehler (alle: xrechnung --pruefen)");
      break;
    }
    // Most rules begin their text with their ID ("[BR-16]-An Invoice ..."); once is enough.
    std::string text = b.text;
    if (const std::string kopf = "[" + b.regel + "]"; text.rfind(kopf, 0) == 0) {
      text.erase(0, kopf.size());
      text.erase(0, text.find_first_not_of("- "));
    }
    zeilen.push_back(b.regel + ": " + text);
  }
  return zeilen;
}

}  // namespace einvoice::pruefen
