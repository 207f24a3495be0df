// docgen: the host runner. Opens a data folder's tables as the office
// application does, positions them on a case, creates the host variables and
// runs one command.
//
//   docgen [--drive C=DIR] --data DIR [--case N] [--set NAME=VALUE]...
//          [--answer yes|no]... [--choose N]... [--keys shift,ctrl,alt] COMMAND ARGS...
//   docgen [--drive C=DIR] wandler start|stop|status
//   docgen [--drive C=DIR] einrichten --data DIR
//   docgen demo [--drive C=DIR]
//
// Commands that show windows (inditext) open them when a display is there and
// no --answer, --choose or --keys is given.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/docgen/befehle.h"
#include "apps/docgen/hilfe_text.h"
#include "docgen/host/host_daten.h"
#include "docgen/vorlagen/vorlagenfunktionen.h"
#include "platform/expr/fehler.h"
#include "platform/files/pfad.h"
#include "platform/gui/benutzer_qt.h"
#include "platform/tables/tabellen_fehler.h"
#include "platform/text/codepage.h"
#include "platform/ui/benutzer.h"

namespace {

using namespace docgen::lauf;

struct Fehler {
  std::string text;  // UTF-8
};

std::string cp850(const std::string& utf8, const std::string& was) {
  try {
    return plat::text::utf8_to_cp850(utf8);
  } catch (const plat::text::ConversionError&) {
    throw Fehler{was + " enthält ein Zeichen, das es in Codepage 850 nicht gibt: " + utf8};
  }
}

void hilfe(std::ostream& o) { o << kHilfe; }

struct Optionen {
  docgen::HostAufruf host;
  std::vector<bool> antworten;
  std::vector<int> wahlen;
  std::vector<plat::ui::Taste> tasten;
  std::string befehl;
  std::vector<std::string> argumente;
};

Optionen lies_optionen(int argc, char** argv) {
  Optionen o;
  bool datenordner = false;
  int i = 1;
  auto wert = [&](const std::string& arg, const std::string& name) -> std::string {
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0)
      return arg.substr(name.size() + 1);
    if (i + 1 >= argc) throw Fehler{"Nach " + name + " fehlt der Wert"};
    return argv[++i];
  };
  auto ist = [](const std::string& arg, const std::string& name) {
    return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
  };
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (ist(arg, "--data")) {
      o.host.datenordner = wert(arg, "--data");
      datenordner = true;
    } else if (ist(arg, "--case")) {
      const std::string n = wert(arg, "--case");
      std::size_t ende = 0;
      long fall = 0;
      try {
        fall = std::stol(n, &ende);
      } catch (const std::exception&) {
        ende = 0;
      }
      if (n.empty() || ende != n.size())
        throw Fehler{"--case erwartet eine Fallnummer, nicht \"" + n + "\""};
      o.host.fall = fall;
    } else if (ist(arg, "--set")) {
      const std::string s = wert(arg, "--set");
      const auto gleich = s.find('=');
      if (gleich == std::string::npos || gleich == 0)
        throw Fehler{"--set erwartet NAME=WERT, nicht \"" + s + "\""};
      const std::string name = s.substr(0, gleich);
      const bool gueltig =
          (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_') &&
          std::all_of(name.begin(), name.end(), [](char c) {
            return (c & 0x80) == 0 && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
          });
      if (!gueltig) throw Fehler{"--set: \"" + name + "\" ist kein Variablenname"};
      o.host.setzen.emplace_back(cp850(s.substr(0, gleich), "--set"),
                                 cp850(s.substr(gleich + 1), "--set"));
    } else if (ist(arg, "--answer")) {
      const std::string a = wert(arg, "--answer");
      if (a == "yes" || a == "ja")
        o.antworten.push_back(true);
      else if (a == "no" || a == "nein")
        o.antworten.push_back(false);
      else
        throw Fehler{"--answer erwartet yes oder no, nicht \"" + a + "\""};
    } else if (ist(arg, "--choose")) {
      const std::string n = wert(arg, "--choose");
      std::size_t ende = 0;
      long nummer = -1;
      try {
        nummer = std::stol(n, &ende);
      } catch (const std::exception&) {
        ende = 0;
      }
      if (n.empty() || ende != n.size() || nummer < 0 || nummer > 1000000)
        throw Fehler{"--choose erwartet eine Eintragsnummer (0 für Esc), nicht \"" + n + "\""};
      o.wahlen.push_back(static_cast<int>(nummer));
    } else if (ist(arg, "--keys")) {
      std::string liste = wert(arg, "--keys") + ",";
      for (std::size_t a = 0, e; (e = liste.find(',', a)) != std::string::npos; a = e + 1) {
        const std::string t = liste.substr(a, e - a);
        if (t == "shift")
          o.tasten.push_back(plat::ui::Taste::Shift);
        else if (t == "ctrl")
          o.tasten.push_back(plat::ui::Taste::Ctrl);
        else if (t == "alt")
          o.tasten.push_back(plat::ui::Taste::Alt);
        else if (!t.empty())
          throw Fehler{"--keys kennt shift, ctrl und alt, nicht \"" + t + "\""};
      }
    } else if (arg == "--help" || arg == "-h") {
      hilfe(std::cout);
      std::exit(kErfolg);
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      throw Fehler{"Unbekannte Angabe " + arg};
    } else {
      o.befehl = arg;
      for (++i; i < argc; ++i) o.argumente.push_back(cp850(argv[i], "Das Argument"));
      break;
    }
  }
  if (!datenordner && o.befehl != "wandler") throw Fehler{"--data ORDNER fehlt"};
  if (o.befehl.empty()) throw Fehler{"Der Befehl fehlt"};
  return o;
}

// A display the windows can open on (tests run their windows offscreen and
// answer ahead).
bool anzeige_vorhanden() {
  const auto gesetzt = [](const char* name) {
    const char* w = std::getenv(name);
    return w && *w;
  };
  const char* plattform = std::getenv("QT_QPA_PLATFORM");
  if (plattform && (std::string(plattform) == "offscreen" || std::string(plattform) == "minimal"))
    return false;
  return gesetzt("DISPLAY") || gesetzt("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string laufwerk_fehler = plat::files::laufwerk_argumente(argc, argv);
  try {
    if (!laufwerk_fehler.empty())
      throw Fehler{plat::text::convert_lossy(laufwerk_fehler, plat::text::CodePage::Cp850,
                                             plat::text::CodePage::Utf8)};
    if (const std::optional<int> status = paket_befehl(argc, argv)) return *status;
    Optionen o = lies_optionen(argc, argv);
    if (o.befehl == "wandler")  // no host data needed
      return wandler_befehl(o.argumente.size() == 1 ? o.argumente[0] : "");
    const Befehl* befehl = nullptr;
    for (const auto& b : befehle())
      if (o.befehl == b.name) befehl = &b;
    if (!befehl) throw Fehler{"Unbekannter Befehl " + o.befehl};
    const int n = static_cast<int>(o.argumente.size());
    if (n < befehl->anzahl_argumente || n > std::max(befehl->anzahl_argumente, befehl->hoechstens))
      throw Fehler{std::string("Aufruf: docgen ... ") + befehl->name + " " + befehl->argumente};

    // Without a display, message boxes go to standard error and questions
    // take the answers given on the command line. A command that shows
    // windows opens them when a display is there and nothing was answered
    // ahead: the list window, the questions and the messages are then the
    // user's.
    const bool mit_fenster = befehl->mit_fenster && anzeige_vorhanden() && o.antworten.empty() &&
                             o.wahlen.empty() && o.tasten.empty();
    std::unique_ptr<QApplication> anwendung;
    if (mit_fenster) anwendung = std::make_unique<QApplication>(argc, argv);
    plat::gui::QtBenutzer fenster_benutzer;
    plat::ui::SkriptBenutzer benutzer(true);
    benutzer.streng();
    for (bool a : o.antworten) benutzer.antworte(a);
    // Choice windows take the entries given with --choose, one per window.
    for (int w : o.wahlen) benutzer.waehle(w);
    benutzer.setze_wahl_hinweis(
        plat::text::utf8_to_cp850("Mit --choose N wählt docgen den Eintrag N (0: Esc)."));
    for (auto t : o.tasten) benutzer.halte(t);
    plat::ui::BenutzerWechsel wechsel(
        mit_fenster ? static_cast<plat::ui::Benutzer&>(fenster_benutzer) : benutzer);

    docgen::registriere_vorlagenfunktionen();
    docgen::HostDaten host(o.host);
    std::error_code ec;
    start_ordner() = std::filesystem::current_path(ec);
    mit_fall() = o.host.fall.has_value();
    // The data folder is also the current folder of the host.
    if (::chdir(o.host.datenordner.c_str()) != 0)
      throw Fehler{"In den Datenordner " + o.host.datenordner.string() +
                   " lässt sich nicht wechseln"};
    return befehl->ausfuehren(o.argumente);
  } catch (const Fehler& f) {
    std::cerr << "docgen: " << f.text << "\n";
    hilfe(std::cerr);
    return kAufrufFehler;
  } catch (const docgen::HostFehler& f) {
    std::cerr << "docgen: " << f.what() << "\n";
    return kAufrufFehler;
  } catch (const plat::tables::TabellenFehler& f) {
    std::cerr << "docgen: " << f.utf8() << "\n";
    return kAufrufFehler;
  } catch (const plat::expr::AuswertungAbbruch&) {
    return kAusdruckFehler;  // shown and logged already
  } catch (const plat::ui::KeineWahl& f) {
    std::cerr << "docgen: "
              << plat::text::convert_lossy(f.what(), plat::text::CodePage::Cp850,
                                           plat::text::CodePage::Utf8)
              << "\n";
    return kAufrufFehler;
  }
}
