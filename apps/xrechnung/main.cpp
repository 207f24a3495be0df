// The e-invoice program.
//
//   xrechnung [--drive C=DIR]                 the entry window
//   xrechnung [--drive C=DIR] --write FILE [--ersetzen]
//                                             writes the invoice of FILE's 19 entries
//                                             as Alt+X would, prints the written path;
//                                             an invoice of the same number is
//                                             replaced (and kept as a dated backup)
//                                             only with --ersetzen
//   xrechnung [--drive C=DIR] --drive-folder  prints the host folder of drive C:
//   xrechnung --lesbar FILE [--aus PDF]       readable PDF of any e-invoice
//   xrechnung --hybrid FILE.xml [--aus PDF]   hybrid e-invoice (PDF/A-3 with the XML)
//   xrechnung --anhaenge FILE --aus DIR       saves the attachments an e-invoice carries
//   xrechnung --anzeigen [FILE]               shows any e-invoice: its readable PDF in
//                                             the cache folder, in the PDF viewer
//                                             (without FILE: chosen in a file dialog)
//   xrechnung --pruefen FILE                  checks an incoming e-invoice (XML or hybrid
//                                             PDF) against the official rules folder
//
// The usage text (kHilfe) and the man page come from xrechnung.hilfe.
//
// Exit status of --write: 0 written and clean, 1 written with problems (listed
// on standard error), 2 nothing written. --lesbar and --hybrid: 0 written,
// 2 nothing written. --anzeigen: 0 shown, 1 no display, 2 not shown. --pruefen: 0 accepted,
// 1 rejected, 2 unreadable, 3 rules or tool missing. An unknown option prints the
// usage and ends with 2; the window without a display ends with 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "apps/xrechnung/bildschirm.h"
#include "apps/xrechnung/dateiwahl.h"
#include "apps/xrechnung/hilfe_text.h"
#include "einvoice/cii_erzeugung.h"
#include "einvoice/fenster_start.h"
#include "einvoice/lesbar/anhaenge.h"
#include "einvoice/lesbar/anzeigen.h"
#include "einvoice/lesbar/befehlszeile.h"
#include "einvoice/pruefen/eingang_pruefen.h"
#include "einvoice/stammdaten.h"
#include "einvoice/stapel.h"
#include "platform/files/pfad.h"
#include "platform/text/codepage.h"
#include "platform/ui/benutzer.h"

namespace {

int schreibe(const std::string& datei, einvoice::Vorhandene vorhandene) {
  plat::ui::SkriptBenutzer konsole(true);  // message boxes go to standard error
  plat::ui::BenutzerWechsel wechsel(konsole);

  std::error_code ec;
  std::ifstream in(datei, std::ios::binary);
  std::string text;
  if (std::filesystem::is_regular_file(datei, ec) && in) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!std::filesystem::is_regular_file(datei, ec) || !in || in.bad()) {
    std::cerr << "xrechnung: Die Eingabedatei " << datei << " kann nicht gelesen werden.\n";
    return 2;
  }
  einvoice::StapelEingaben eingaben = einvoice::lies_stapel_eingaben(text);
  if (!eingaben.fehler.empty()) {
    konsole.meldung(eingaben.fehler, "XRechnung", nullptr);
    return 2;
  }
  std::optional<einvoice::Rechnungssatz> satz = einvoice::neuer_rechnungssatz();
  if (!satz) return 2;
  const einvoice::CiiErgebnis e = einvoice::cii_schreiben(eingaben.felder, *satz, vorhandene);
  if (!e.geschrieben) {
    konsole.meldung(e.fehler, "XRechnung", nullptr);
    if (e.vorhanden) {
      std::cerr << "xrechnung: Mit --ersetzen wird sie ersetzt; die bisherige Datei bleibt dann "
                   "mit Datum und Uhrzeit im Namen daneben erhalten.\n";
    }
    return 2;
  }
  if (!e.sicherung.empty()) {
    std::cerr << "xrechnung: Die bisherige Rechnung ist aufbewahrt als "
              << plat::files::host_pfad(e.sicherung).string() << "\n";
  }
  if (!e.probleme.empty()) konsole.meldung(einvoice::probleme_meldung(e), "XRechnung", nullptr);
  std::cout << plat::files::host_pfad(e.pfad).string() << std::endl;
  return e.probleme.empty() ? 0 : 1;
}

// What the command line asks for: the task (--write, --lesbar, ...; empty for
// the window), its file, the output of --aus and whether --ersetzen was given.
struct Angaben {
  std::string auftrag;
  std::string datei;
  std::optional<std::string> aus;
  bool ersetzen = false;
};

// Reads the options after the drive arguments into `angaben`. Returns the exit
// status when the program ends here: 0 after the usage asked for by --help,
// 2 after an unknown option, a missing file name or two tasks at once.
std::optional<int> lies_angaben(int argc, char** argv, Angaben& angaben) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHilfe;
      return 0;
    }
    if (arg == "--ersetzen") {
      angaben.ersetzen = true;
      continue;
    }
    if (arg == "--drive-folder") {
      if (angaben.auftrag.empty()) angaben.auftrag = arg;
      continue;
    }
    if (arg == "--anzeigen" && i + 1 >= argc && angaben.auftrag.empty()) {
      angaben.auftrag = arg;  // the menu entry: the file is chosen in a dialog
      continue;
    }
    if (arg == "--write" || arg == "--lesbar" || arg == "--hybrid" || arg == "--anzeigen" ||
        arg == "--anhaenge" || arg == "--pruefen" || arg == "--aus") {
      if (i + 1 >= argc) {
        std::cerr << "xrechnung: " << arg << " erwartet einen Dateinamen.\n" << kHilfe;
        return 2;
      }
      if (arg == "--aus") {
        angaben.aus = argv[++i];
      } else if (!angaben.auftrag.empty()) {
        std::cerr << "xrechnung: " << angaben.auftrag << " und " << arg
                  << " schließen einander aus.\n"
                  << kHilfe;
        return 2;
      } else {
        angaben.auftrag = arg;
        angaben.datei = argv[++i];
      }
      continue;
    }
    std::cerr << "xrechnung: unbekannte Angabe „" << arg << "“\n" << kHilfe;
    return 2;
  }
  return std::nullopt;
}

// Carries out the task the command line names (the window when it names none)
// and returns the program's exit status; --aus and --ersetzen given with a task
// they do not belong to end with the usage and 2.
int fuehre_aus(const Angaben& a, int argc, char** argv) {
  if (a.aus && a.auftrag != "--lesbar" && a.auftrag != "--hybrid" && a.auftrag != "--anhaenge") {
    std::cerr << "xrechnung: --aus gilt nur mit --lesbar, --hybrid oder --anhaenge.\n" << kHilfe;
    return 2;
  }
  if (a.auftrag == "--anhaenge") {
    if (!a.aus) {
      std::cerr << "xrechnung: --anhaenge braucht --aus ORDNER.\n" << kHilfe;
      return 2;
    }
    return einvoice::lesbar::anhaenge_befehl(a.datei, *a.aus);
  }
  if (a.ersetzen && a.auftrag != "--write") {
    std::cerr << "xrechnung: --ersetzen gilt nur mit --write.\n" << kHilfe;
    return 2;
  }
  if (a.auftrag == "--write") {
    return schreibe(a.datei,
                    a.ersetzen ? einvoice::Vorhandene::Ersetzen : einvoice::Vorhandene::Ablehnen);
  }
  if (a.auftrag == "--pruefen") return einvoice::pruefen::pruefen_befehl(a.datei);
  if (a.auftrag == "--lesbar") return einvoice::lesbar::lesbar_befehl(a.datei, a.aus);
  if (a.auftrag == "--hybrid") return einvoice::lesbar::hybrid_befehl(a.datei, a.aus);
  if (a.auftrag == "--anzeigen") {
    if (!xrechnung::anzeige_da()) {
      std::cerr << xrechnung::kAnzeigeOhneBildschirm;
      return 1;
    }
    if (a.datei.empty()) {
      const std::optional<std::filesystem::path> datei =
          xrechnung::waehle_eingangsrechnung(argc, argv);
      return datei ? einvoice::lesbar::anzeigen_befehl(*datei) : 0;
    }
    return einvoice::lesbar::anzeigen_befehl(a.datei);
  }
  if (a.auftrag == "--drive-folder") {
    std::cout << plat::files::laufwerk('C').string() << std::endl;
    return 0;
  }
  if (!xrechnung::bildschirm_da()) {
    std::cerr << xrechnung::kKeinBildschirm;
    return 1;
  }
  xrechnung::fehlender_bildschirm_beendet();
  return einvoice::starte_fenster(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::string fehler = plat::files::laufwerk_argumente(argc, argv); !fehler.empty()) {
    std::cerr << "xrechnung: "
              << plat::text::convert_lossy(fehler, plat::text::CodePage::Cp850,
                                           plat::text::CodePage::Utf8)
              << "\n";
    return 2;
  }
  Angaben angaben;
  if (std::optional<int> ende = lies_angaben(argc, argv, angaben)) return *ende;
  return fuehre_aus(angaben, argc, argv);
}
