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
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/docgen/befehle.h"
#include "apps/docgen/hilfe_text.h"
#include "docgen/funktionen/vorlagenfunktionen.h"
#include "docgen/host/host_daten.h"
#include "platform/expr/fehler.h"
#include "platform/files/pfad.h"
#include "platform/gui/benutzer_qt.h"
#include "platform/process/meldungsfenster_starten.h"
#include "platform/process/programm.h"
#include "platform/tables/tabellen_fehler.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace {

using namespace docgen::lauf;

struct Fehler {
  std::string text;  // UTF-8
};

// A command-line argument (UTF-8) as program text. An argument with a
// character that code page 850 lacks is refused with a message naming it.
std::string argument_als_programmtext(const std::string& utf8, const std::string& was) {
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

// The whole of `n` as a whole number; nullopt when it is none.
std::optional<long> ganze_zahl(const std::string& n) {
  std::size_t ende = 0;
  long zahl = 0;
  try {
    zahl = std::stol(n, &ende);
  } catch (const std::exception&) {
    ende = 0;
  }
  if (n.empty() || ende != n.size()) return std::nullopt;
  return zahl;
}

long fallnummer(const std::string& n) {
  const std::optional<long> fall = ganze_zahl(n);
  if (!fall) throw Fehler{"--case erwartet eine Fallnummer, nicht \"" + n + "\""};
  return *fall;
}

// --set NAME=WERT: a variable name and its value, as program text.
std::pair<std::string, std::string> zuweisung(const std::string& s) {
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
  return {argument_als_programmtext(s.substr(0, gleich), "--set"),
          argument_als_programmtext(s.substr(gleich + 1), "--set")};
}

bool antwort(const std::string& a) {
  if (a == "yes" || a == "ja") return true;
  if (a == "no" || a == "nein") return false;
  throw Fehler{"--answer erwartet yes oder no, nicht \"" + a + "\""};
}

int wahl(const std::string& n) {
  const std::optional<long> nummer = ganze_zahl(n);
  if (!nummer || *nummer < 0 || *nummer > 1000000)
    throw Fehler{"--choose erwartet eine Eintragsnummer (0 für Esc), nicht \"" + n + "\""};
  return static_cast<int>(*nummer);
}

// --keys shift,ctrl,alt: the keys held, added to `tasten`.
void tasten_lesen(const std::string& wert, std::vector<plat::ui::Taste>& tasten) {
  std::string liste = wert + ",";
  for (std::size_t a = 0, e; (e = liste.find(',', a)) != std::string::npos; a = e + 1) {
    const std::string t = liste.substr(a, e - a);
    if (t == "shift")
      tasten.push_back(plat::ui::Taste::Shift);
    else if (t == "ctrl")
      tasten.push_back(plat::ui::Taste::Ctrl);
    else if (t == "alt")
      tasten.push_back(plat::ui::Taste::Alt);
    else if (!t.empty())
      throw Fehler{"--keys kennt shift, ctrl und alt, nicht \"" + t + "\""};
  }
}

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
      o.host.fall = fallnummer(wert(arg, "--case"));
    } else if (ist(arg, "--set")) {
      o.host.setzen.push_back(zuweisung(wert(arg, "--set")));
    } else if (ist(arg, "--answer")) {
      o.antworten.push_back(antwort(wert(arg, "--answer")));
    } else if (ist(arg, "--choose")) {
      o.wahlen.push_back(wahl(wert(arg, "--choose")));
    } else if (ist(arg, "--keys")) {
      tasten_lesen(wert(arg, "--keys"), o.tasten);
    } else if (arg == "--help" || arg == "-h") {
      hilfe(std::cout);
      std::exit(kErfolg);
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      throw Fehler{"Unbekannte Angabe " + arg};
    } else {
      o.befehl = arg;
      for (++i; i < argc; ++i)
        o.argumente.push_back(argument_als_programmtext(argv[i], "Das Argument"));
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

// `text` with the paths below a mapped drive written as the office knows them
// ("/home/buero/.local/share/bestattung/laufwerk_c/Demo/Daten/AUFTRAG.DBF"
// becomes "C:\Demo\Daten\AUFTRAG.DBF"). A path ends at a blank or at the
// full stop before one.
std::string im_buero(std::string text) {
  for (char b = 'C'; b <= 'Z'; ++b) {
    std::error_code ec;
    const std::string wurzel =
        std::filesystem::weakly_canonical(plat::files::laufwerk(b), ec).string();
    if (wurzel.empty() || wurzel == "/") continue;
    for (std::size_t k; (k = text.find(wurzel + "/")) != std::string::npos;) {
      std::size_t e = text.find(' ', k);
      if (e == std::string::npos) e = text.size();
      if (text[e - 1] == '.') --e;  // the end of the sentence
      std::string rest = text.substr(k + wurzel.size() + 1, e - k - wurzel.size() - 1);
      std::replace(rest.begin(), rest.end(), '/', '\\');
      text.replace(k, e - k, std::string(1, b) + ":\\" + rest);
    }
  }
  return text;
}

// An error of the start (data folder, settings, case, tables): on standard
// error, and with a display also in the program's own message window (the
// one the launchers of the office programs show), for a clerk has no
// terminal. The window runs on its own; the run ends here.
int startfehler(const std::string& utf8) {
  const std::string text = im_buero(utf8) +
                           " Es wurde kein Dokument gemacht; bitte beheben Sie das und rufen Sie "
                           "die Dokumente dann erneut auf.";
  std::cerr << "docgen: " << text << "\n";
  (void)plat::process::zeige_im_meldungsfenster("Dokumente", text);
  return kAufrufFehler;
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
        plat::text::cp850("Mit --choose N wählt docgen den Eintrag N (0: Esc)."));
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
    return startfehler(f.what());
  } catch (const plat::tables::TabellenFehler& f) {
    return startfehler(f.utf8());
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
