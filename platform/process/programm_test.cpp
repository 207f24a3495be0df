#include "platform/process/programm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/startaufzeichnung.h"

namespace {

namespace fs = std::filesystem;
using namespace plat::process;
using Args = std::vector<std::string>;

constexpr const char* kWriter = "C:\\Program Files\\LibreOffice\\program\\swriter.exe";

class ProgrammTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', c_);
    fs::create_directories(c_ + "/DERA");
  }
  void TearDown() override { plat::files::vergiss_laufwerke(); }

  bt::test::TempOrdner laufwerk_;
  const std::string c_ = laufwerk_ / "c";
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
};

TEST_F(ProgrammTest, StartsTheProgramAtItsWindowsPathWithSplitAndMappedArguments) {
  rec_.installiere(kWriter, "writer");
  EXPECT_EQ(starte_programm(kWriter,
                            " --headless --convert-to pdf:\"writer_pdf_Export\" --outdir "
                            "\"C:\\DERA\" C:\\DERA\\HTML_Brief.html",
                            true),
            kGestartet);
  const auto aufrufe = rec_.warte("writer", 1);
  ASSERT_EQ(aufrufe.size(), 1u);
  EXPECT_EQ(aufrufe[0], (Args{"--headless", "--convert-to", "pdf:writer_pdf_Export", "--outdir",
                              c_ + "/DERA", c_ + "/DERA/HTML_Brief.html"}));
  // The path is found without regard to case, as Windows finds it.
  EXPECT_EQ(starte_programm("c:\\program files\\libreoffice\\PROGRAM\\SWRITER.EXE", "x", true),
            kGestartet);
  EXPECT_EQ(rec_.warte("writer", 2).size(), 2u);
}

TEST_F(ProgrammTest, StartResults) {
  rec_.installiere("C:\\Programme\\laeuft.exe", "laeuft", "exit 3");
  bt::test::schreibe_bytes(c_ + "/kein_recht.exe", "#!/bin/sh\n");
  ::chmod((c_ + "/kein_recht.exe").c_str(), 0644);
  bt::test::schreibe_bytes(c_ + "/kein_programm.exe",
                           "\x7f"
                           "ELF kaputt");
  ::chmod((c_ + "/kein_programm.exe").c_str(), 0755);
  struct Fall {
    const char* programm;
    bool asynchron;
    int erwartet;
  };
  const std::vector<Fall> faelle = {
      {"C:\\Programme\\laeuft.exe", true, kGestartet},
      {"C:\\Programme\\laeuft.exe", false, kGestartet},  // its exit code is no start result
      {"C:\\Programme\\fehlt.exe", true, kNichtGefunden},
      {"C:\\Fehlt\\ganz\\fehlt.exe", false, kNichtGefunden},
      {"C:\\DERA", true, kNichtGefunden},  // a folder is no program
      {"C:\\kein_recht.exe", true, kZugriffVerweigert},
      {"C:\\kein_programm.exe", true, kKeinProgramm},
      {"C:\\kein_programm.exe", false, kKeinProgramm},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(starte_programm(f.programm, "", f.asynchron), f.erwartet)
        << f.programm << (f.asynchron ? " asynchronous" : " waiting");
}

TEST_F(ProgrammTest, WaitingReturnsWhenTheProgramHasEndedAndAsynchronousAtOnce) {
  const std::string fertig = laufwerk_ / "fertig";
  rec_.installiere(kWriter, "writer", "sleep 0.3; : > '" + fertig + "'");
  EXPECT_EQ(starte_programm(kWriter, "c:\\dera\\HTML_Brief.html", false), kGestartet);
  EXPECT_TRUE(fs::exists(fertig)) << "the waiting start returned before the program ended";
  fs::remove(fertig);

  const auto vorher = std::chrono::steady_clock::now();
  EXPECT_EQ(starte_programm(kWriter, "c:\\dera\\HTML_Brief.html", true), kGestartet);
  EXPECT_LT(std::chrono::steady_clock::now() - vorher, std::chrono::milliseconds(250));
  EXPECT_EQ(rec_.warte("writer", 2)[1], Args{c_ + "/DERA/HTML_Brief.html"});
}

TEST_F(ProgrammTest, CommandInterpreterCreatesFoldersAtOnceAndOpensTextFiles) {
  rec_.installiere_im_pfad("xdg-open");
  // MD: with missing parents, blanks in names, before the call returns.
  for (const char* programm : {"", "C:\\WINDOWS\\system32\\cmd.exe"}) {
    EXPECT_EQ(
        starte_programm(programm, "/C MD C:\\Daten\\Scans\\Dokumente\\004711\\Mein Formular", true),
        kGestartet);
    EXPECT_TRUE(fs::is_directory(c_ + "/Daten/Scans/Dokumente/004711/Mein Formular"));
    fs::remove_all(c_ + "/Daten");
  }
  EXPECT_EQ(starte_programm("", "/c md \"C:\\DERA\\Neu\"", true), kGestartet);
  EXPECT_TRUE(fs::is_directory(c_ + "/DERA/Neu"));
  bt::test::schreibe_bytes(c_ + "/Datei", "x");
  EXPECT_EQ(starte_programm("", "/C MD C:\\Datei\\Unter", true), kBefehlFehler);

  EXPECT_EQ(starte_programm("C:\\WINDOWS\\system32\\cmd.exe",
                            " /C START Notepad C:\\dera\\fehler.txt", true),
            kGestartet);
  EXPECT_EQ(rec_.warte("xdg-open", 1), std::vector<Args>{{c_ + "/DERA/fehler.txt"}});

  // With the editor launcher at Notepad's path, the file goes to it, and a launcher
  // that cannot open it (it has said why) makes the start fail.
  rec_.installiere("C:\\Windows\\notepad.exe", "editor");
  EXPECT_EQ(starte_programm("", " /C START Notepad C:\\dera\\fehler.txt", true), kGestartet);
  EXPECT_EQ(rec_.warte("editor", 1), std::vector<Args>{{c_ + "/DERA/fehler.txt"}});
  rec_.installiere("C:\\Windows\\notepad.exe", "editor", "exit 1");
  EXPECT_EQ(starte_programm("", " /C START Notepad C:\\dera\\fehler.txt", true), kProgrammFehler);

  for (const char* unbekannt : {"/C DEL C:\\DERA", "/K MD C:\\X", "/C START Paint x.bmp", "/C MD"})
    EXPECT_EQ(starte_programm("", unbekannt, true), kBefehlFehler) << unbekannt;
}

}  // namespace

// The launchers' answer: a failing status within the bound is a failure, a
// program still running at the bound or ended with 0 has done its part; what
// it says on standard error reaches the caller's.
TEST_F(ProgrammTest, AnswerOfAProgramWithinItsBound) {
  rec_.installiere("C:\\gut.exe", "gut");
  rec_.installiere("C:\\schlecht.exe", "schlecht", "echo 'Das geht nicht.' >&2; exit 3");
  rec_.installiere("C:\\langsam.exe", "langsam", "sleep 5; exit 3");
  const auto grenze = std::chrono::milliseconds(600);

  // Standard error of the call goes into a file for the look at it.
  const std::string fehler_datei = laufwerk_ / "stderr.txt";
  std::fflush(stderr);
  const int alt = ::dup(2);
  const int datei = ::open(fehler_datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(datei, 2);
  ::close(datei);
  const int gut = starte_mit_antwort("C:\\gut.exe", "a", grenze);
  const int schlecht = starte_mit_antwort("C:\\schlecht.exe", "b", grenze);
  const int schlecht_bis_zum_ende = starte_mit_antwort("C:\\schlecht.exe", "c", kBisZumEnde);
  const auto vorher = std::chrono::steady_clock::now();
  const int langsam = starte_mit_antwort("C:\\langsam.exe", "d", grenze);
  const auto dauer = std::chrono::steady_clock::now() - vorher;
  ::dup2(alt, 2);
  ::close(alt);

  EXPECT_EQ(gut, kGestartet);
  EXPECT_EQ(schlecht, kProgrammFehler);
  EXPECT_EQ(schlecht_bis_zum_ende, kProgrammFehler);
  EXPECT_EQ(langsam, kGestartet);
  EXPECT_LT(dauer, std::chrono::seconds(3));  // the bound, not the program's 5 s
  EXPECT_EQ(starte_mit_antwort("C:\\fehlt.exe", "", grenze), kNichtGefunden);
  EXPECT_EQ(starte_mit_antwort("C:\\gut.exe", "e", kBisZumEnde), kGestartet);
  EXPECT_EQ(bt::test::lies_bytes(fehler_datei), "Das geht nicht.\nDas geht nicht.\n");
  EXPECT_EQ(rec_.warte("langsam", 1), (std::vector<Args>{{"d"}}));
}
