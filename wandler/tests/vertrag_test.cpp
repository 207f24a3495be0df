// The converter service's C++ client against the Python service: a real service
// process from an install folder of its own, with the stand-in office in place of
// LibreOffice (wandler/tests/office_attrappe.py).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/dateien/temp_ordner.h"
#include "wandler/wandlerdienst.h"

namespace {

namespace fs = std::filesystem;
using bt::test::lies_bytes;
using bt::test::schreibe_bytes;
using wandler::Code;

// Folder holding the Python sources that installiere copies, and from which DienstOrdner imports
// wandler_gemeinsam; BT_SOURCE_DIR is a literal joined at compile time.
const std::string kQuelle = BT_SOURCE_DIR "/wandler";
// Passed to the service both as --programm and as BT_WANDLER_ATTRAPPE, so the service runs this
// script instead of LibreOffice.
const std::string kAttrappe = BT_SOURCE_DIR "/wandler/tests/office_attrappe.py";

// The service's files as the package or the launcher install puts them: in a
// folder of their own, the protocol with this build's version beside them.
// `programm` in place of this build's program version makes a service of
// another version.
void installiere(const std::string& ziel, const std::string& programm = "") {
  // copy_file throws if a target exists, so each install folder is filled once; tmp_ is fresh for
  // every test.
  fs::create_directories(ziel);
  for (const char* datei :
       {"wandler.py", "wandler_gemeinsam.py", "wandler_dienst.py", "wandler_office.py"})
    fs::copy_file(kQuelle + "/" + datei, ziel + "/" + datei);
  // The protocol comes from the build tree, so the installed service speaks exactly this build's
  // version unless `programm` overrides it.
  std::string protokoll = lies_bytes(BT_BINARY_DIR "/wandler/protokoll.json");
  if (!programm.empty()) {
    const std::string schluessel = "\"programm\": \"";
    // For "programm": "1.2", anfang lands just past the opening quote, and the replace swaps
    // everything up to the next quote, giving "programm": "0.0.1-alt". The key must appear exactly
    // in this spelling.
    const std::size_t anfang = protokoll.find(schluessel) + schluessel.size();
    protokoll.replace(anfang, protokoll.find('"', anfang) - anfang, programm);
  }
  schreibe_bytes(ziel + "/protokoll.json", protokoll);
}

// Gathers the (first word, rest) pairs that frage hands to its callback; text() rebuilds them as
// lines for failure messages.
struct Zeilen {
  std::vector<std::pair<std::string, std::string>> zeilen;
  std::string text() const {
    std::string r;
    for (const auto& [art, rest] : zeilen) r.append(art).append(" ").append(rest).append("\n");
    return r;
  }
};

// Each test gets its own temp folder. ordner_ is exported as BT_WANDLER_ORDNER, so the forked
// service inherits the same folder the client connects to.
class DienstVertrag : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must exist before any Verbindung, whose constructor stats it to build the socket
    // name.
    fs::create_directories(ordner_);
    ::setenv("BT_WANDLER_ORDNER", ordner_.c_str(), 1);
  }
  void TearDown() override {
    // Every started service is sent SIGTERM and reaped, so none outlives the test or keeps holding
    // its socket name.
    for (const pid_t pid : dienste_) {
      ::kill(pid, SIGTERM);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
    ::unsetenv("BT_WANDLER_ORDNER");
  }

  // Starts the service of the install folder `programm` and waits until it answers.
  void starte_dienst(const std::string& programm) {
    // The path is built before fork, so the child only sets a variable and execs.
    const std::string skript = programm + "/wandler.py";
    const pid_t pid = ::fork();
    // In the child, _exit(127) runs only if execl fails; it skips the atexit handlers and stdio
    // buffers copied from the test process.
    if (pid == 0) {
      ::setenv("BT_WANDLER_ATTRAPPE", kAttrappe.c_str(), 1);
      ::execl("/usr/bin/python3", "python3", skript.c_str(), "--programm", kAttrappe.c_str(),
              "--dienst", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // An ASSERT here leaves only starte_dienst, not the calling test.
    ASSERT_GT(pid, 0);
    // The pid is recorded before the wait, so TearDown ends the child even if it never answers.
    dienste_.push_back(pid);
    // Up to 400 tries 25 ms apart, about 10 s, each through a new connection that closes at once.
    for (int i = 0; i < 400 && !wandler::Verbindung(ordner_).offen(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // When the service never answers, its dienst.log is printed with the failure.
    ASSERT_TRUE(wandler::Verbindung(ordner_).offen()) << lies_bytes(ordner_ + "/dienst.log");
  }

  // Each question uses a new connection. version_pruefen false lets a status be asked of a service
  // of another version.
  wandler::Ergebnis frage(const std::string& anfrage, Zeilen& z, bool version_pruefen = true) {
    wandler::Verbindung v(ordner_);
    return v.frage(
        anfrage,
        [&z](std::string_view art, std::string_view rest) {
          z.zeilen.emplace_back(std::string(art), std::string(rest));
        },
        version_pruefen);
  }

  // The PDF goes to outdir "aus", relative to tmp_, so brief.html ends up as tmp_/aus/brief.pdf.
  wandler::Ergebnis wandle(const std::string& datei, Zeilen& z) {
    return frage(wandler::umwandlungs_anfrage(
                     {"--headless", "--convert-to", "pdf", "--outdir", "aus", datei}, tmp_.pfad()),
                 z);
  }

  bt::test::TempOrdner tmp_;
  // tmp_ is declared above ordner_ and so is built first, which ordner_'s initialiser needs.
  std::string ordner_ = tmp_ / "wandler";
  std::vector<pid_t> dienste_;
};

// Runs Python's ordner_pfad under four environments and expects wandler_ordner to give the same
// path each time.
TEST(DienstOrdner, ClientAndServiceFindTheSameFolder) {
  bt::test::TempOrdner tmp;
  const std::string heim = tmp / "heim";
  struct Fall {
    const char* name;
    std::vector<std::pair<const char*, std::string>> umgebung;  // "" unsets it
  } faelle[] = {
      {"own folder", {{"BT_WANDLER_ORDNER", tmp / "w"}}},
      {"own folder, relative", {{"BT_WANDLER_ORDNER", "rel/w"}}},
      {"cache", {{"BT_WANDLER_ORDNER", ""}, {"XDG_CACHE_HOME", tmp / "cache"}, {"HOME", heim}}},
      {"empty cache", {{"BT_WANDLER_ORDNER", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", heim}}},
  };
  // HOME and the working directory are saved because the cases change them for the whole process.
  const std::string alt_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const fs::path alt_cwd = fs::current_path();
  // The relative case then resolves inside tmp in both processes, since the popen child inherits
  // the working directory and the environment.
  fs::current_path(tmp.pfad());
  // Cases apply in order and pile up: a variable a case does not name keeps its earlier value.
  for (const Fall& f : faelle) {
    for (const auto& [name, wert] : f.umgebung) {
      if (wert.empty())
        ::unsetenv(name);
      else
        ::setenv(name, wert.c_str(), 1);
    }
    const std::string befehl = "/usr/bin/python3 -c 'import sys; sys.path.insert(0, \"" + kQuelle +
                               "\"); import wandler_gemeinsam as g; print(g.ordner_pfad())'";
    FILE* p = ::popen(befehl.c_str(), "r");
    // fgets reads one line of at most 4095 bytes; the zeroed buffer keeps zeile terminated.
    char zeile[4096] = {};
    const bool gelesen = std::fgets(zeile, sizeof zeile, p) != nullptr;
    ::pclose(p);
    ASSERT_TRUE(gelesen) << f.name;
    std::string python = zeile;
    // print appends a newline, which is dropped before comparing.
    if (!python.empty() && python.back() == '\n') python.pop_back();
    EXPECT_EQ(wandler::wandler_ordner(), python) << f.name;
  }
  fs::current_path(alt_cwd);
  ::unsetenv("BT_WANDLER_ORDNER");
  ::unsetenv("XDG_CACHE_HOME");
  ::setenv("HOME", alt_home.c_str(), 1);
}

TEST_F(DienstVertrag, EveryRequestIsAnsweredAsTheProtocolSays) {
  installiere(tmp_ / "programm");
  starte_dienst(tmp_ / "programm");
  schreibe_bytes(tmp_ / "brief.html", "<html><body>Brief</body></html>");
  schreibe_bytes(tmp_ / "kaputt.html", "<html></html>");
  // A command file in the service folder names kaputt.html; the table below expects that file to
  // come back Kalt and not converted.
  schreibe_bytes(ordner_ + "/attrappe.befehle", "kaputt.html nicht-laden\n");
  EXPECT_TRUE(wandler::dienst_passt(ordner_));

  Zeilen z;
  auto e = wandle("brief.html", z);
  EXPECT_EQ(e.code, Code::Fertig) << z.text();
  EXPECT_EQ(lies_bytes(tmp_ / "aus/brief.pdf").substr(0, 5), "%PDF-");
  // The seconds come from the "ende" line and stay 0 when absent, so this only checks they are not
  // negative.
  EXPECT_GE(e.libreoffice, 0);

  struct Fall {
    std::string anfrage;
    Code code;
    // An empty meldung is always found, because find("") returns 0, so such cases check only the
    // code.
    std::string meldung;  // in one of the lines handed over
  } faelle[] = {
      {wandler::umwandlungs_anfrage({"--convert-to", "pdf", "--outdir", "aus", "fehlt.html"},
                                    tmp_.pfad()),
       Code::Fehlgeschlagen, "Datei nicht gefunden: " + tmp_ / "fehlt.html"},
      {wandler::umwandlungs_anfrage({"--convert-to", "pdf", "--outdir", "aus", "kaputt.html"},
                                    tmp_.pfad()),
       Code::Kalt, "nicht warm umgewandelt"},
      {wandler::umwandlungs_anfrage({"kaputt.html"}, tmp_.pfad()), Code::Fehlgeschlagen,
       "Aufruf: --convert-to"},
      {"{kein JSON", Code::Fehlgeschlagen, "unverständliche Anfrage"},
      {wandler::frage_anfrage("status"), Code::Fertig, "Der Umwandlungsdienst läuft seit"},
      {wandler::frage_anfrage("bereit"), Code::Fertig, ""},
      // A caller of another version (one from before versions names none) gets
      // nothing converted.
      {"{\"umwandeln\": [\"--convert-to\", \"odt\", \"brief.html\"], \"ordner\": \"" + tmp_.pfad() +
           "\"}",
       Code::AndereVersion, "Version"},
  };
  // Each case runs on its own connection, so one bad request cannot disturb the next.
  for (const Fall& f : faelle) {
    Zeilen zeilen;
    e = frage(f.anfrage, zeilen);
    EXPECT_EQ(e.code, f.code) << f.anfrage << "\n" << zeilen.text();
    EXPECT_NE(zeilen.text().find(f.meldung), std::string::npos) << f.anfrage << "\n"
                                                                << zeilen.text();
  }
  // No brief.odt shows that the request without a version converted nothing, and no kaputt.pdf
  // that the Kalt case did not convert either.
  EXPECT_FALSE(fs::exists(tmp_ / "brief.odt"));
  EXPECT_FALSE(fs::exists(tmp_ / "aus/kaputt.pdf"));

  // Asked to end, it answers and goes.
  Zeilen ende;
  EXPECT_EQ(frage(wandler::frage_anfrage("ende"), ende).code, Code::Fertig);
  // Polls up to 200 × 25 ms, about 5 s, for the socket to disappear once the service has ended.
  for (int i = 0; i < 200 && wandler::Verbindung(ordner_).offen(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_FALSE(wandler::Verbindung(ordner_).offen());
}

TEST_F(DienstVertrag, AServiceOfAnotherVersionIsToldApartAndConvertsNothing) {
  // The program version "0.0.1-alt" goes into the protocol, so the service names a version other
  // than the client's.
  installiere(tmp_ / "alt", "0.0.1-alt");
  starte_dienst(tmp_ / "alt");
  schreibe_bytes(tmp_ / "brief.html", "<html><body>Brief</body></html>");
  EXPECT_FALSE(wandler::dienst_passt(ordner_));
  Zeilen z;
  EXPECT_EQ(wandle("brief.html", z).code, Code::AndereVersion) << z.text();
  EXPECT_FALSE(fs::exists(tmp_ / "aus/brief.pdf"));
  // Its status and its end are asked of any version.
  Zeilen status;
  // Without the version check, the status answer is accepted from this service despite its foreign
  // version.
  EXPECT_EQ(frage(wandler::frage_anfrage("status"), status, false).code, Code::Fertig);
  EXPECT_NE(status.text().find("Der Umwandlungsdienst läuft seit"), std::string::npos)
      << status.text();
}

}  // namespace
