// The launchers that scripts/install-launchers.sh writes at the Windows program paths,
// run with stand-in programs that record how they are called.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace {

namespace fs = std::filesystem;
using bt::test::lies_bytes;
using bt::test::schreibe_bytes;

struct Ergebnis {
  int rc;
  std::string ausgabe;  // standard output and error
};

Ergebnis sh(const std::string& befehl) {
  Ergebnis e;
  FILE* p = ::popen(("(" + befehl + ") 2>&1").c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) e.ausgabe.append(buf, n);
  const int status = ::pclose(p);
  e.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return e;
}

std::string wort(const std::string& s) {  // one shell word
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

bool ausfuehrbar(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

const char* const kSwriter = "C:\\Program Files\\LibreOffice\\program\\swriter.exe";
const char* const kSdraw = "C:\\Program Files\\LibreOffice\\program\\sdraw.exe";
const char* const kEditor = "C:\\Windows\\notepad.exe";
const std::vector<std::string> kBetrachter = {
    "C:\\Program Files (x86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRd32.exe",
    "C:\\Program Files\\Adobe\\Acrobat DC\\Acrobat\\Acrobat.exe",
    "C:\\CS2\\Adobe\\Acrobat 7.0\\Acrobat\\Acrobat.exe",
    "C:\\Program Files (x86)\\Adobe\\Acrobat 11.0\\Acrobat\\AcroRd32.exe",
    "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe",
};

class Starter : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* o : {"c", "c/daten", "bin", "lo/program", "lo/share/registry"})
      fs::create_directories(tmp_ / o);
    plat::files::setze_laufwerk('C', laufwerk_);
    // The data folder lies on drive C:, so the system names it "C:\daten\".
    stellvertreter("xdg-open");
    stellvertreter("xdg-email");
    stellvertreter("thunderbird");
    libreoffice(true, true, false);
  }
  void TearDown() override { plat::files::vergiss_laufwerke(); }

  // A stand-in program in bin/ that records its arguments, one per line, after its name.
  void stellvertreter(const std::string& name, const std::string& danach = "") {
    const std::string pfad = tmp_ / ("bin/" + name);
    schreibe_bytes(pfad, "#!/bin/sh\n{ echo '" + name + "'; for a; do echo \"$a\"; done; } >> " +
                             wort(protokoll_) + "\n" + danach);
    fs::permissions(pfad, fs::perms::owner_all);
  }

  // A LibreOffice tree with the given modules; its soffice records its call.
  void libreoffice(bool writer, bool draw, bool oberflaeche, const std::string& danach = "") {
    const std::string reg = tmp_ / "lo/share/registry/";
    for (auto [da, datei] : {std::pair{writer, "writer.xcd"}, std::pair{draw, "draw.xcd"}}) {
      if (da)
        schreibe_bytes(reg + datei, "");
      else
        fs::remove(reg + datei);
    }
    if (oberflaeche)
      schreibe_bytes(tmp_ / "lo/program/libvclplug_genlo.so", "");
    else
      fs::remove(tmp_ / "lo/program/libvclplug_genlo.so");
    const std::string soffice = tmp_ / "lo/program/soffice";
    schreibe_bytes(soffice, "#!/bin/sh\n{ echo soffice; for a; do echo \"$a\"; done; } >> " +
                                wort(protokoll_) + "\n" + danach);
    fs::permissions(soffice, fs::perms::owner_all);
  }

  Ergebnis installiere(const std::string& umgebung = "", std::string datenordner = "") {
    if (datenordner.empty()) datenordner = datenordner_;
    return sh("BT_SOFFICE=" + wort(tmp_ / "lo/program/soffice") + " BT_PDF_BETRACHTER=" +
              wort(tmp_ / "bin/xdg-open") + " BT_TEXTEDITOR=" + wort(tmp_ / "bin/xdg-open") +
              " BT_MAILPROGRAMM=" + wort(tmp_ / "bin/thunderbird") +
              " BT_MELDUNG=" BT_BINARY_DIR "/apps/meldung/bestattung-meldung " + umgebung +
              " bash " BT_SOURCE_DIR "/scripts/install-launchers.sh " + wort(laufwerk_) + " " +
              wort(datenordner));
  }

  fs::path host(const std::string& windows) { return plat::files::host_pfad(windows); }

  Ergebnis starte(const std::string& windows, const std::string& argumente,
                  const std::string& umgebung = "") {
    return sh(umgebung + " " + wort(host(windows).string()) + " " + argumente);
  }

  std::string protokoll() { return lies_bytes(protokoll_); }

  bt::test::TempOrdner tmp_;
  std::string laufwerk_ = tmp_ / "c";
  std::string datenordner_ = tmp_ / "c/daten";
  std::string protokoll_ = tmp_ / "aufrufe";
  const std::string kMail = "C:\\daten\\ThunderbirdPortable\\ThunderbirdPortable.exe";
};

TEST_F(Starter, StandWhereTheSystemsPathsLeadInFoldersThatExistInAnyCase) {
  // Folders that exist already in another case are used, as the path mapping finds them.
  fs::create_directories(tmp_ / "c/program files");
  fs::create_directories(tmp_ / "c/cs2/ADOBE");
  for (int lauf = 0; lauf < 2; ++lauf) {  // a second run changes nothing
    const Ergebnis e = installiere();
    ASSERT_EQ(e.rc, 0) << e.ausgabe;
    std::vector<std::string> pfade = kBetrachter;
    pfade.insert(pfade.end(), {kSwriter, kSdraw, kMail, kEditor,
                               "c:\\Program Files\\LibreOffice\\program\\swriter.exe"});
    for (const std::string& p : pfade) EXPECT_TRUE(ausfuehrbar(host(p))) << p << "\n" << e.ausgabe;
    for (const char* datei : {"wandler.py", "wandler_gemeinsam.py", "wandler_dienst.py",
                              "wandler_office.py", "protokoll.json", "swriter.sh", "sdraw.sh"})
      EXPECT_TRUE(
          fs::exists(host(std::string("C:\\Program Files\\LibreOffice\\program\\") + datei)))
          << datei;
    std::vector<std::string> wurzel;
    for (const auto& eintrag : fs::directory_iterator(laufwerk_))
      wurzel.push_back(eintrag.path().filename().string());
    std::sort(wurzel.begin(), wurzel.end());
    EXPECT_EQ(wurzel, (std::vector<std::string>{"Program Files (x86)", "Windows", "cs2", "daten",
                                                "program files"}));
    for (const auto& eintrag : fs::recursive_directory_iterator(laufwerk_))
      EXPECT_EQ(eintrag.path().string().find(".neu."), std::string::npos) << eintrag.path();
  }
  // A data folder that is no Windows path: the system puts the Windows path behind it.
  const std::string host_daten = tmp_ / "hostdaten";
  fs::create_directories(host_daten);
  ASSERT_EQ(installiere("", host_daten).rc, 0);
  EXPECT_TRUE(ausfuehrbar(host(host_daten + "\\ThunderbirdPortable\\ThunderbirdPortable.exe")));
}

TEST_F(Starter, AreNotWrittenForProgramsThatAreMissingAndOursAreRemoved) {
  ASSERT_EQ(installiere().rc, 0);
  // A file at a launcher path that the script did not write stays, and so does a
  // launcher of ours without its mark line (changed by the user).
  const fs::path fremd = host(kBetrachter[2]);
  schreibe_bytes(fremd, "#!/bin/sh\necho eigener Betrachter\n");
  const fs::path geaendert = host(kBetrachter[1]);
  std::string text = lies_bytes(geaendert);
  text.erase(text.find("# bestattung-starter"), text.find("PROGRAMM=") - text.find("# bestattung"));
  schreibe_bytes(geaendert, text);

  struct Fall {
    std::string name, umgebung;
    bool writer, draw;
    std::vector<std::string> fehlen, bleiben;
  };
  const std::string nichts = wort(tmp_ / "bin/gibt-es-nicht");
  const std::vector<Fall> faelle = {
      {"no Draw", "", true, false, {kSdraw}, {kSwriter}},
      {"no LibreOffice",
       "BT_SOFFICE=" + nichts,
       true,
       true,
       {kSwriter, kSdraw, "C:\\Program Files\\LibreOffice\\program\\wandler.py"},
       {}},
      {"no PDF viewer",
       "BT_PDF_BETRACHTER=" + nichts,
       true,
       true,
       {kBetrachter[0], kBetrachter[3], kBetrachter[4]},
       {kSwriter}},
      {"no mail program", "BT_MAILPROGRAMM=" + nichts, true, true, {kMail}, {kSdraw}},
  };
  for (const Fall& f : faelle) {
    ASSERT_EQ(installiere().rc, 0);  // everything there first
    libreoffice(f.writer, f.draw, false);
    const Ergebnis e = installiere(f.umgebung);
    ASSERT_EQ(e.rc, 0) << f.name << "\n" << e.ausgabe;
    for (const std::string& p : f.fehlen) EXPECT_FALSE(fs::exists(host(p))) << f.name << ": " << p;
    for (const std::string& p : f.bleiben) EXPECT_TRUE(fs::exists(host(p))) << f.name << ": " << p;
    EXPECT_EQ(lies_bytes(fremd), "#!/bin/sh\necho eigener Betrachter\n") << f.name;
    EXPECT_EQ(lies_bytes(geaendert), text) << f.name;
    libreoffice(true, true, false);
  }
}

TEST_F(Starter, WithoutTheCompiledLauncherTheScriptsStandAtTheProgramPaths) {
  const auto ist_skript = [](const fs::path& p) {
    return lies_bytes(p).rfind("#!/bin/sh", 0) == 0;
  };
  ASSERT_EQ(installiere().rc, 0);
  EXPECT_FALSE(ist_skript(host(kSwriter)));  // the compiled launcher, its script beside it
  EXPECT_TRUE(ist_skript(host("C:\\Program Files\\LibreOffice\\program\\swriter.sh")));
  const Ergebnis e = installiere("BT_STARTER=" + wort(tmp_ / "bin/gibt-es-nicht"));
  ASSERT_EQ(e.rc, 0) << e.ausgabe;
  EXPECT_NE(e.ausgabe.find("kein kompilierter Starter"), std::string::npos) << e.ausgabe;
  for (const char* p : {kSwriter, kSdraw}) EXPECT_TRUE(ist_skript(host(p))) << p;
  EXPECT_FALSE(fs::exists(host("C:\\Program Files\\LibreOffice\\program\\swriter.sh")));
  EXPECT_FALSE(fs::exists(host("C:\\Program Files\\LibreOffice\\program\\sdraw.sh")));
  // Editing goes through the script either way (a new file: no lock file to wait for).
  libreoffice(true, true, true);
  ASSERT_EQ(installiere("BT_STARTER=" + wort(tmp_ / "bin/gibt-es-nicht")).rc, 0);
  const std::string text = tmp_ / "c/neu.odt";
  EXPECT_EQ(starte(kSwriter, wort(text), "DISPLAY=:99").rc, 0);
  EXPECT_EQ(protokoll(), "soffice\n--writer\n" + text + "\n");
}

// Set up from the installed package, the drive holds links to the package's
// launcher, converter files and message window: after an update the office
// runs the new ones without being set up again.
TEST_F(Starter, FromTheInstalledPackageTheDriveLinksToItsFilesSoAnUpdateTakesEffect) {
  const fs::path lib = tmp_ / "usr/lib/bestattung";
  fs::create_directories(lib / "vorlagen");
  const fs::path quelle = BT_SOURCE_DIR;
  fs::copy_file(quelle / "scripts/install-launchers.sh", lib / "install-launchers.sh");
  for (const char* d :
       {"wandler.py", "wandler_gemeinsam.py", "wandler_dienst.py", "wandler_office.py"})
    fs::copy_file(quelle / "wandler" / d, lib / d);
  fs::copy_file(fs::path(BT_BINARY_DIR) / "wandler/protokoll.json", lib / "protokoll.json");
  fs::copy(quelle / "wandler/vorlagen", lib / "vorlagen");
  fs::copy_file(fs::path(BT_BINARY_DIR) / "wandler/office-starter", lib / "office-starter");
  const fs::path meldung = tmp_ / "usr/bin/bestattung-meldung";
  fs::create_directories(meldung.parent_path());
  fs::copy_file(fs::path(BT_BINARY_DIR) / "apps/meldung/bestattung-meldung", meldung);

  const auto einrichten = [&] {
    return sh("BT_SOFFICE=" + wort(tmp_ / "lo/program/soffice") + " BT_PDF_BETRACHTER=" +
              wort(tmp_ / "bin/xdg-open") + " BT_MAILPROGRAMM=" + wort(tmp_ / "bin/thunderbird") +
              " BT_STARTER=" + wort(lib / "office-starter") + " BT_MELDUNG=" + wort(meldung) +
              " bash " + wort(lib / "install-launchers.sh") + " " + wort(laufwerk_) + " " +
              wort(datenordner_));
  };
  const std::string programm = "C:\\Program Files\\LibreOffice\\program\\";
  // A copy written by an earlier setup is replaced by a link too.
  fs::create_directories(host(programm));
  schreibe_bytes(host(programm + "wandler.py"), "# bestattung-starter: alte Kopie\n");
  const Ergebnis e = einrichten();
  ASSERT_EQ(e.rc, 0) << e.ausgabe;
  const std::vector<std::pair<std::string, fs::path>> links = {
      {kSwriter, lib / "office-starter"},
      {kSdraw, lib / "office-starter"},
      {programm + "wandler.py", lib / "wandler.py"},
      {programm + "wandler_dienst.py", lib / "wandler_dienst.py"},
      {programm + "protokoll.json", lib / "protokoll.json"},
      {"C:\\Program Files\\Bestattung\\bestattung-meldung", meldung},
  };
  for (const auto& [windows, ziel] : links) {
    EXPECT_TRUE(fs::is_symlink(host(windows))) << windows;
    EXPECT_TRUE(fs::equivalent(host(windows), ziel)) << windows;
  }
  // The linked launcher finds its script beside the link, not beside the package's file.
  libreoffice(true, true, true);
  const std::string text = tmp_ / "c/neu.odt";
  EXPECT_EQ(starte(kSwriter, wort(text), "DISPLAY=:99").rc, 0);
  EXPECT_EQ(protokoll(), "soffice\n--writer\n" + text + "\n");

  // An update replaces the package's files (dpkg renames the new file over the old).
  schreibe_bytes(lib / "wandler.py.dpkg-new", "# neue Fassung\n");
  fs::rename(lib / "wandler.py.dpkg-new", lib / "wandler.py");
  EXPECT_EQ(lies_bytes(host(programm + "wandler.py")), "# neue Fassung\n");

  // Without LibreOffice, setting up again removes the links to its launcher and
  // to the converter's files.
  fs::remove_all(tmp_ / "lo");
  const Ergebnis ohne = einrichten();
  ASSERT_EQ(ohne.rc, 0) << ohne.ausgabe;
  for (const std::string& p : {std::string(kSwriter), programm + "wandler.py"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(host(p)))) << p;
}

TEST_F(Starter, PdfViewersShowTheFileAndPassOverWindowsSwitches) {
  ASSERT_EQ(installiere().rc, 0);
  const std::string pdf = tmp_ / "c/DERA/HTML Brief.pdf";
  fs::create_directories(tmp_ / "c/DERA");
  schreibe_bytes(pdf, "%PDF-1.4\n");
  for (const std::string& p : kBetrachter) {
    fs::remove(protokoll_);
    const Ergebnis e = starte(p, "/N " + wort(pdf));
    EXPECT_EQ(e.rc, 0) << p << e.ausgabe;
    for (int i = 0; i < 100 && protokoll().empty(); ++i) ::usleep(20'000);  // started behind
    EXPECT_EQ(protokoll(), "xdg-open\n" + pdf + "\n") << p;
  }
  const Ergebnis ohne = starte(kBetrachter[0], "/N " + wort(tmp_ / "fehlt.pdf"));
  EXPECT_NE(ohne.rc, 0);
  EXPECT_NE(ohne.ausgabe.find("Keine PDF-Datei zum Anzeigen"), std::string::npos) << ohne.ausgabe;
}

TEST_F(Starter, MailComposerGetsRecipientSubjectBodyAndAttachment) {
  const std::string pdf = tmp_ / "c/daten/Formular_1001.pdf";
  schreibe_bytes(pdf, "%PDF-1.4\n");
  const std::string compose =
      "to='friedhof@example.org',subject='Formular für Sterbefall 1001',"
      "body='Guten Tag, anbei der Antrag. Mit freundlichen Grüßen',"
      "attachment='" +
      pdf + "'";
  struct Fall {
    std::string programm, erwartet;
  };
  for (const Fall& f : std::vector<Fall>{
           // Thunderbird takes the compose text as it is.
           {"thunderbird", "thunderbird\n-compose\n" + compose + "\n"},
           {"xdg-email",
            "xdg-email\n--subject\nFormular für Sterbefall 1001\n--body\nGuten Tag, anbei der "
            "Antrag. Mit freundlichen Grüßen\n--attach\n" +
                pdf + "\nfriedhof@example.org\n"},
       }) {
    ASSERT_EQ(installiere("BT_MAILPROGRAMM=" + wort(tmp_ / ("bin/" + f.programm))).rc, 0);
    fs::remove(protokoll_);
    const Ergebnis e = starte(kMail, "-compose " + wort(compose));
    EXPECT_EQ(e.rc, 0) << e.ausgabe;
    EXPECT_EQ(protokoll(), f.erwartet) << f.programm;
  }
}

TEST_F(Starter, EditingWaitsUntilTheDocumentIsClosedAgain) {
  fs::create_directories(tmp_ / "c/DERA");
  const std::string brief = tmp_ / "c/DERA/HTML_Brief.html";
  schreibe_bytes(brief, "<HTML></HTML>");
  const std::string sperre = tmp_ / "c/DERA/.~lock.HTML_Brief.html#";
  const std::string zu = tmp_ / "zu";

  // Without a display, and with LibreOffice installed without its desktop side, the
  // launcher says why it cannot open anything.
  ASSERT_EQ(installiere().rc, 0);
  Ergebnis e = starte(kSwriter, wort(brief), "DISPLAY= WAYLAND_DISPLAY=");
  EXPECT_NE(e.rc, 0);
  EXPECT_NE(e.ausgabe.find("Ohne Bildschirm"), std::string::npos) << e.ausgabe;
  e = starte(kSwriter, wort(brief), "DISPLAY=:99");
  EXPECT_NE(e.rc, 0);
  EXPECT_NE(e.ausgabe.find("nur ohne Fenster eingerichtet. Bitte sagen Sie Ihrem Administrator"),
            std::string::npos)
      << e.ausgabe;
  EXPECT_EQ(protokoll(), "");

  // A running LibreOffice takes the file over: soffice returns at once, the document
  // stays open (its lock file) for a while. The launcher returns after it is closed.
  libreoffice(true, true, true,
              "( touch " + wort(sperre) + "; sleep 1; touch " + wort(zu) + "; rm -f " +
                  wort(sperre) + " ) </dev/null >/dev/null 2>&1 &\n");
  ASSERT_EQ(installiere().rc, 0);
  e = starte(kSwriter, wort(brief), "DISPLAY=:99");
  EXPECT_EQ(e.rc, 0) << e.ausgabe;
  EXPECT_TRUE(fs::exists(zu)) << "returned while the document was open";
  EXPECT_EQ(protokoll(), "soffice\n--writer\n" + brief + "\n");
  fs::remove(protokoll_);
  starte(kSdraw, wort(brief), "DISPLAY=:99");
  EXPECT_EQ(protokoll(), "soffice\n--draw\n" + brief + "\n");
}

// A launcher that cannot do its job says why and ends with a failing status:
// with a display in the message window (the test's scripted user notes what it
// shows and confirms it), without one on standard error alone.
TEST_F(Starter, LaunchersThatCannotDoTheirJobSaySoInAWindowOrOnStandardError) {
  const std::string pdf = tmp_ / "c/Antrag.pdf";
  schreibe_bytes(pdf, "%PDF-1.4\n");
  const std::string neu = tmp_ / "c/neu.odt";  // not there yet: Writer's end is waited for
  const std::string text = tmp_ / "c/Index.txt";
  schreibe_bytes(text, "Brief\r\n");
  const std::string compose = "to='amt@stadt.example',attachment='" + pdf + "'";
  const std::string fenster = tmp_ / "fenster";
  const std::string mit =
      "DISPLAY=:99 WAYLAND_DISPLAY= QT_QPA_PLATFORM=offscreen "
      "BT_MELDUNG_PROTOKOLL=" +
      wort(fenster);
  const std::string ohne = "DISPLAY= WAYLAND_DISPLAY= BT_MELDUNG_PROTOKOLL=" + wort(fenster);
  const std::string betrachter = kBetrachter[0];
  const std::string kNurOberflaeche =
      "nur ohne Fenster eingerichtet. Bitte sagen Sie Ihrem Administrator Bescheid. Für den "
      "Administrator: sudo apt install libreoffice-writer";
  const std::string kOhneBildschirm = "Ohne Bildschirm kann LibreOffice nichts";

  struct Fall {
    std::string was, starter, argumente;
    std::function<void()> verderbe;  // after the launchers are written
    std::string installation;        // extra settings of the install step
    std::string text, text_ohne;     // the message with and without a display
  };
  const std::vector<Fall> faelle = {
      {"viewer missing", betrachter, wort(pdf), [&] { fs::remove(tmp_ / "bin/xdg-open"); }, "",
       "PDF-Programm " + (tmp_ / "bin/xdg-open") + " ist nicht installiert", ""},
      {"xdg-open without a program for PDF files", betrachter, "/N " + wort(pdf),
       [&] { stellvertreter("xdg-open", "exit 3"); }, "",
       "Die PDF-Datei C:\\Antrag.pdf lässt sich nicht anzeigen: Für PDF-Dateien ist kein "
       "Programm eingerichtet",
       ""},
      {"viewer failing", betrachter, wort(pdf), [&] { stellvertreter("xdg-open", "exit 1"); }, "",
       "lässt sich nicht anzeigen: " + (tmp_ / "bin/xdg-open") + " endete mit dem Fehler 1", ""},
      {"editor missing", kEditor, wort(text), [&] { fs::remove(tmp_ / "bin/xdg-open"); }, "",
       "Das Programm " + (tmp_ / "bin/xdg-open") + " ist nicht installiert", ""},
      {"xdg-open without a program for text files", kEditor, wort(text),
       [&] { stellvertreter("xdg-open", "exit 3"); }, "",
       "Die Textdatei C:\\Index.txt lässt sich nicht anzeigen: Für Textdateien ist kein "
       "Programm eingerichtet",
       ""},
      {"mail program missing", kMail, "-compose " + wort(compose),
       [&] { fs::remove(tmp_ / "bin/thunderbird"); }, "",
       "Das Mailprogramm " + (tmp_ / "bin/thunderbird") +
           " ist nicht installiert: Die Mail an amt@stadt.example wurde nicht geöffnet.",
       ""},
      {"mail program failing", kMail, "-compose " + wort(compose),
       [&] { stellvertreter("thunderbird", "exit 1"); }, "",
       "Die Mail an amt@stadt.example wurde nicht geöffnet: thunderbird endete mit dem Fehler 1.",
       ""},
      {"xdg-email without a mail program", kMail, "-compose " + wort(compose),
       [&] { stellvertreter("xdg-email", "exit 3"); },
       "BT_MAILPROGRAMM=" + wort(tmp_ / "bin/xdg-email"), "Es ist kein Mailprogramm eingerichtet",
       ""},
      {"LibreOffice missing", kSwriter, wort(neu), [&] { fs::remove(tmp_ / "lo/program/soffice"); },
       "", "LibreOffice ist nicht installiert", kOhneBildschirm},
      {"LibreOffice without its windows", kSdraw, wort(pdf),
       [&] { libreoffice(true, true, false); }, "", kNurOberflaeche, kOhneBildschirm},
      {"LibreOffice failing on a new file", kSwriter, wort(neu),
       [&] { libreoffice(true, true, true, "exit 1"); }, "",
       "LibreOffice konnte C:\\neu.odt nicht öffnen (Fehler 1).", kOhneBildschirm},
      {"LibreOffice failing on a file that is there", kSwriter, wort(pdf),
       [&] { libreoffice(true, true, true, "exit 1"); }, "",
       "LibreOffice konnte C:\\Antrag.pdf nicht öffnen (Fehler 1).", kOhneBildschirm},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    for (const char* p : {"xdg-open", "xdg-email", "thunderbird"}) stellvertreter(p);
    libreoffice(true, true, true);
    const Ergebnis inst = installiere(f.installation);
    ASSERT_EQ(inst.rc, 0) << inst.ausgabe;
    f.verderbe();
    fs::remove(fenster);

    const Ergebnis o = starte(f.starter, f.argumente, ohne);
    EXPECT_EQ(o.rc, 1) << o.ausgabe;
    const std::string& text_ohne = f.text_ohne.empty() ? f.text : f.text_ohne;
    EXPECT_NE(o.ausgabe.find(text_ohne), std::string::npos) << o.ausgabe;

    const Ergebnis m = starte(f.starter, f.argumente, mit);
    EXPECT_EQ(m.rc, 1) << m.ausgabe;
    EXPECT_NE(m.ausgabe.find(f.text), std::string::npos) << m.ausgabe;
    // The window stays up on its own while the launcher has ended.
    for (int i = 0; i < 500 && lies_bytes(fenster).empty(); ++i) ::usleep(20'000);
    const std::string gezeigt = lies_bytes(fenster);
    EXPECT_EQ(std::count(gezeigt.begin(), gezeigt.end(), '\n'), 1) << gezeigt;
    EXPECT_NE(gezeigt.find(f.text), std::string::npos) << gezeigt;
    EXPECT_GT(gezeigt.find('\t'), 0u) << "a window with a title: " << gezeigt;
  }
}

}  // namespace
