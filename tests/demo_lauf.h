// A run of the document generator on a copy of the built demo data folder, as
// the office application makes it: the host data opened on a case, a scripted
// user, drive C: in a folder of its own. With launchers, the real ones stand
// at the Windows program paths (LibreOffice converting cold with a profile of
// this run), and recording ones at the viewers' and the mail client's paths,
// so that nothing opens on the desktop and a test reads what they received.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "docgen/funktionen/vorlagenfunktionen.h"
#include "docgen/host/host_daten.h"
#include "docgen/office/aufrufe.h"
#include "platform/files/pfad.h"
#include "platform/ui/benutzer.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/startaufzeichnung.h"
#include "testing/programme/wandler_dienst.h"

namespace docgen::test {

class DemoLauf {
 public:
  explicit DemoLauf(bool mit_startern) {
    namespace fs = std::filesystem;
    fs::copy(BT_BINARY_DIR "/demo/data", daten_.pfad(), fs::copy_options::recursive);
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    docgen::registriere_vorlagenfunktionen();
    if (mit_startern) {
      const std::string befehl = "bash " BT_SOURCE_DIR "/scripts/install-launchers.sh '" +
                                 laufwerk_.pfad() + "' '" + daten_.pfad() + "' >/dev/null";
      starter_ = std::system(befehl.c_str()) == 0;
      // The converter service of this run: started warm by the first
      // conversion, ended with the run.
      ::unsetenv("BT_WANDLER");
      ::setenv("BT_WANDLER_ORDNER", (laufwerk_ / "wandler").c_str(), 1);
      ::setenv("BT_WANDLER_LEERLAUF", "120", 1);
      for (const auto& [pfad, name] :
           std::vector<std::pair<std::string_view, std::string>>{{office::kDraw, "draw"},
                                                                 {office::kReaderDC, "readerdc"},
                                                                 {office::kAcrobatDC, "acrobatdc"},
                                                                 {office::kAcrobat7, "acrobat7"},
                                                                 {office::kAcrobat11, "acrobat11"},
                                                                 {office::kEdge, "edge"}})
        rec_.installiere(pfad, name);
      rec_.installiere(daten_.pfad() + "\\ThunderbirdPortable\\ThunderbirdPortable.exe", "mail");
    }
  }
  ~DemoLauf() {
    host_.reset();
    plat::files::vergiss_laufwerke();
    bt::test::beende_wandler_dienst(laufwerk_ / "wandler");
  }
  DemoLauf(const DemoLauf&) = delete;
  DemoLauf& operator=(const DemoLauf&) = delete;

  // True when LibreOffice's launchers could be written (LibreOffice installed).
  bool starter() const { return starter_; }

  // Starts the converter service and returns when its LibreOffice is ready,
  // so that the document's own conversion is a warm one (a cold start may take
  // longer than the delivery waits on a loaded machine).
  void waerme_vor() {
    const std::string befehl = "'" + laufwerk_.pfad() +
                               "/Program Files/LibreOffice/program/swriter.exe' --wandler start "
                               ">/dev/null 2>&1";
    const int r = std::system(befehl.c_str());
    (void)r;
  }

  // Opens the host data on `fall` with the variables the driver sets.
  void oeffne(long fall = 1001) {
    docgen::HostAufruf aufruf;
    aufruf.datenordner = daten_.pfad();
    aufruf.fall = fall;
    aufruf.setzen = {
        {"cAusfuell", "PDF"}, {"cHeute", "11.12.2026"}, {"cRufnummer", "0221 / 94 38 27-0"}};
    host_ = std::make_unique<docgen::HostDaten>(aufruf);
  }

  std::string daten(const std::string& relativ = "") const {
    return relativ.empty() ? daten_.pfad() : daten_ / relativ;
  }
  plat::ui::SkriptBenutzer& benutzer() { return benutzer_; }
  bt::test::Aufzeichnung& aufzeichnung() { return rec_; }
  std::string profil() const { return laufwerk_ / "profil"; }

 private:
  bt::test::TempOrdner daten_, laufwerk_;
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
  plat::ui::SkriptBenutzer benutzer_;
  plat::ui::BenutzerWechsel wechsel_{benutzer_};
  std::unique_ptr<docgen::HostDaten> host_;
  bool starter_ = false;
};

}  // namespace docgen::test
