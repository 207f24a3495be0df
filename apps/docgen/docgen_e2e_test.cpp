// The runner on the built demo data folder, as users and scripts call it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/startaufzeichnung.h"
#include "testing/tabellen/dbf_gegenprobe.h"

namespace {

// Holds the result of one runner call: the exit code (-1 when the process did not end normally),
// standard output and standard error.
struct Ergebnis {
  int rc;
  std::string aus, fehler;
};

// Returns the whole file as a string. A file that is missing gives an empty string, and the
// start-error test polls on exactly that until the message protocol appears.
std::string lies(const std::string& pfad) {
  std::ifstream f(pfad);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs the built runner through the shell with the demo data folder as --data, so argumente is
// shell text and may carry quotes. Standard output comes through the pipe; standard error goes to
// a file that is read and removed afterwards.
Ergebnis docgen(const std::string& argumente) {
  // One file per test process: ctest runs the tests of this file side by side.
  const std::string fehler_datei =
      ::testing::TempDir() + "docgen_e2e_stderr_" + std::to_string(::getpid()) + ".txt";
  // BT_BINARY_DIR is a string literal, so the paths join by literal concatenation before the
  // std::string + with argumente.
  const std::string cmd = BT_BINARY_DIR "/apps/docgen/docgen --data " BT_BINARY_DIR "/demo/data " +
                          argumente + " 2>" + fehler_datei;
  Ergebnis e;
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) e.aus.append(buf, n);
  const int status = ::pclose(p);
  // WEXITSTATUS only means something after a normal exit. A signal gives -1, so no expected code
  // can match by accident.
  e.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  e.fehler = lies(fehler_datei);
  std::remove(fehler_datei.c_str());
  return e;
}

TEST(DocgenRunner, EvaluatesAndTypesOnTheDemoData) {
  struct Fall {
    std::string argumente, aus;
    int rc;
  };
  // --case puts work area 1 on another case for this one call, and --set creates a host variable.
  // type prints one letter per expression, e.g. U for an unknown name and UE for text that does
  // not parse. Character fields keep their padding in the output.
  for (const Fall& f : std::vector<Fall>{
           {"eval '1->name'", "Schäfer                       \n", 0},
           {"eval '5->name1'", "Friedhofsverwaltung Melaten             \n", 0},
           {"eval 'DTOC(1->messedat)'", "14.12.2026\n", 0},
           {"eval '1->auftrnr'", "1001\n", 0},
           {"eval '(3)->betrageu'", "1450.00\n", 0},
           {"eval 'AUFTRAG->messezeit'", "14.30\n", 0},
           {"eval '1->gebdat'", "03.05.1941\n", 0},
           {"eval 'EMPTY(1->notiz)'", ".F.\n", 0},
           {"eval 'oBest:TW4'", "Montag\n", 0},
           {"eval \"TRIM(cBU5) + ' ' + TRIM(za05x)\"", "Bestattungshaus Sonnenschein Köln\n", 0},
           {"--case 1004 eval 'TRIM(eh_vname) + \"|\" + TRIM(1->eh_name) + \"|\"'", "Ilse||\n", 0},
           {"--case 1004 eval 'TRIM(3->text)'", "Kiefernsarg\n", 0},
           {"--case 1005 eval 'DTOC(1->messedat)'", "  .  .    \n", 0},  // a blank date
           {"--set 'cBU5=Haus Lindner' eval cBU5", "Haus Lindner\n", 0},
           {"--set 'cGruss=Grüß Gott' eval cGruss", "Grüß Gott\n", 0},
           {"type cGibtEsNicht", "U\n", 0},
           {"type '1 +'", "UE\n", 0},
           {"type '1->notiz'", "M\n", 0},
           {"type '1->messedat'", "D\n", 0},
           {"type 'oBest'", "O\n", 0},
       }) {
    const Ergebnis e = docgen(f.argumente);
    // The arguments and standard error are attached, so a failing row shows what was run and what
    // the runner said.
    EXPECT_EQ(e.aus, f.aus) << f.argumente << "\n" << e.fehler;
    EXPECT_EQ(e.rc, f.rc) << f.argumente << "\n" << e.fehler;
  }
}

// Evaluation errors exit 1 and command-line or case errors exit 2, as kAusdruckFehler and
// kAufrufFehler. In every case nothing reaches standard output.
TEST(DocgenRunner, FailuresGoToStandardErrorWithAnExitCode) {
  struct Fall {
    std::string argumente, fehler_teil;
    int rc;
  };
  for (const Fall& f : std::vector<Fall>{
           {"eval '1 +'", "Syntaxfehler an Spalte 4", 1},
           {"eval cGibtEsNicht", "cGibtEsNicht", 1},
           {"--case 4711 eval 1", "Den Fall 4711 gibt es nicht", 2},
           {"--case x eval 1", "--case erwartet eine Fallnummer", 2},
           {"--answer vielleicht eval 1", "--answer erwartet yes oder no", 2},
           {"--keys shift,meta eval 1", "--keys kennt shift, ctrl und alt", 2},
           {"--choose -1 eval 1", "--choose erwartet eine Eintragsnummer (0 für Esc)", 2},
           {"--set 'cGruß=x' eval 1", "--set: \"cGruß\" ist kein Variablenname", 2},
           {"rechne 1", "Unbekannter Befehl rechne", 2},
           {"eval", "Aufruf: docgen ... eval EXPR", 2},
           {"--drive C eval 1", "--drive erwartet LAUFWERK=ORDNER", 2},
       }) {
    const Ergebnis e = docgen(f.argumente);
    EXPECT_EQ(e.rc, f.rc) << f.argumente << "\n" << e.fehler;
    // Only a part of the message is searched for, since the full message carries more text around
    // it.
    EXPECT_NE(e.fehler.find(f.fehler_teil), std::string::npos) << f.argumente << "\n" << e.fehler;
    EXPECT_EQ(e.aus, "") << f.argumente;
  }
}

TEST(DocgenRunner, ARelativeDataFolderWorksAndErrorsAreLoggedThere) {
  const std::string log = BT_BINARY_DIR "/demo/data/fehler.log";
  // The log is removed first, so the search below can only find this run's entry.
  std::remove(log.c_str());
  const std::string cmd =
      "cd " BT_BINARY_DIR " && apps/docgen/docgen --data demo/data/ eval 'cDatver + 1' 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  // pclose gives the shell's status, and the shell passes on the runner's exit code.
  EXPECT_EQ(WEXITSTATUS(::pclose(p)), 1);
  const std::string zeilen = lies(log);
  EXPECT_NE(zeilen.find("cDatver + 1"), std::string::npos) << zeilen;
}

TEST(DocgenRunner, DataFolderOnAMappedDriveGivesAWindowsPath) {
  // With C mapped to the demo folder, the data folder demo/data is seen as C:\data\, trailing
  // backslash included.
  const Ergebnis e = docgen("--drive C=" BT_BINARY_DIR "/demo eval cDatver");
  EXPECT_EQ(e.aus, "C:\\data\\\n") << e.fehler;
}

TEST(DocgenRunner, TableUtilitiesAndWorkAreaFunctionsOnTheDemoData) {
  // The temporary folder serves as drive C, and DERA is created so the exported and swapped tables
  // have a place to go.
  bt::test::TempOrdner laufwerk;
  std::filesystem::create_directory(laufwerk / "DERA");
  const std::string c = "--drive C=" + laufwerk.pfad() + " ";

  Ergebnis e = docgen(c + "eval 'DateiStruktur(1)'");
  EXPECT_EQ(e.rc, 0) << e.fehler;
  // rfind from position 0 can only match at the start, so this checks that the field list begins
  // with ANREDE and ANSP_ANR.
  EXPECT_EQ(e.aus.rfind("ANREDE      , C   , 10  ,  0  ;     ANSP_ANR    , C   , 10  ,  0  ;", 0),
            0u)
      << e.aus;
  EXPECT_NE(e.aus.find("AUFTRNR     , N   ,  6  ,  0  ;     BEISDAT     , D   ,  8  ,  0  ;"),
            std::string::npos)
      << e.aus;

  // FExport writes FEx_AUFTRAG.DBF under DERA\_DB. The file is read by the Python reader and by
  // the test's own reader, and both readings must agree.
  e = docgen(c + "eval 'FExport()'");
  EXPECT_EQ(e.aus, ".T.\n") << e.fehler;
  const std::string fex = laufwerk / "DERA/_DB/FEx_AUFTRAG.DBF";
  const std::string gelesen = bt::test::dbf_python("lies", fex);
  EXPECT_EQ(gelesen, bt::test::dbf_kanonisch(fex));
  // AUFTRNR, a numeric field of width 6 in the table structure above, is exported as a character
  // field of width 6.
  EXPECT_NE(gelesen.find("# AUFTRNR C 6 0\n"), std::string::npos) << gelesen;
  EXPECT_NE(gelesen.find("# 1 Saetze\n202031303031|"), std::string::npos) << gelesen;  // "  1001"

  // With case 1002, SwapDB writes DERA\SWAP.DBF. That file must read the same both ways and hold 2
  // records, the first starting with 1002.00.
  e = docgen(c + "--case 1002 eval \"SwapDB(1, 10, 'auftrag', 'SWAP.DBF', 2)\"");
  EXPECT_EQ(e.aus, ".T.\n") << e.fehler;
  const std::string swap = laufwerk / "DERA/SWAP.DBF";
  EXPECT_EQ(bt::test::dbf_python("lies", swap), bt::test::dbf_kanonisch(swap));
  EXPECT_NE(bt::test::dbf_kanonisch(swap).find("# 2 Saetze\n1002.00|"), std::string::npos);

  // Area 2 does not hold AUFTRAG, so SwapDB returns .F. and its message names the area; the wide
  // gap before the 2 is part of the expected text.
  e = docgen(c + "eval \"SwapDB(2, 10, 'AUFTRAG', 'SWAP.DBF')\"");
  EXPECT_EQ(e.aus, ".F.\n");
  EXPECT_NE(e.fehler.find("AUFTRAG ist nicht geöffnet in Area          2"), std::string::npos)
      << e.fehler;

  // With no case given, area 1 is selected with AUFTRAG on record 1. POSTEN is in area 3 and
  // adressen in area 5, and RECCOUNT(1) is 5. STR(...,2) pads each number to two places, giving
  // "AUFTRAG|POSTEN 5 5 1-".
  e = docgen(
      "eval \"ALIAS() + '|' + ALIAS(3) + STR(SELECT('adressen'), 2) + STR(RECCOUNT(1), 2)"
      " + STR(RECNO(), 2) + IIF(EOF(), 'E', '-')\"");
  EXPECT_EQ(e.aus, "AUFTRAG|POSTEN 5 5 1-\n") << e.fehler;
}

TEST(DocgenRunner, ChoiceWindowsTakeTheAnswersOfChooseInOrder) {
  // Each --choose answers the next choice window in call order. With 2 and 3 the result is 2,
  // cString '!', then 3 with cFormName "Antrag". With 0 and 0 both windows give 0 and cString
  // "ESC", and cFormName stays empty.
  const std::string waehle =
      "eval \"STR(ButtonFenster({'Brief', 'Karte'}), 1) + cString + '|'"
      " + STR(ListboxFenster({'Anzeige', 'Urkunde', 'Antrag'}, NIL, @cFormName, 0.9), 1)"
      " + cFormName + cString\"";
  Ergebnis e = docgen("--choose 2 --choose 3 " + waehle);
  EXPECT_EQ(e.aus, "2!|3Antrag!\n") << e.fehler;
  EXPECT_EQ(e.rc, 0);
  e = docgen("--choose 0 --choose 0 " + waehle);
  EXPECT_EQ(e.aus, "0ESC|0ESC\n") << e.fehler;

  // A window without an answer: an error that names it, not a wait.
  e = docgen("--choose 1 " + waehle);
  // One answer for two windows: the second window ends the evaluation with exit 1 and no output,
  // and the message names the window and the --choose N option to add.
  EXPECT_EQ(e.rc, 1);
  EXPECT_EQ(e.aus, "");
  EXPECT_NE(e.fehler.find("Auswahlfenster ListboxFenster"), std::string::npos) << e.fehler;
  EXPECT_NE(e.fehler.find("--choose N"), std::string::npos) << e.fehler;
  // 3 does not fit the two-button window, so evaluation already fails at the first window.
  e = docgen("--choose 3 " + waehle);
  EXPECT_EQ(e.rc, 1);
  EXPECT_NE(e.fehler.find("Die vorgegebene Wahl 3 passt nicht zum Auswahlfenster ButtonFenster"),
            std::string::npos)
      << e.fehler;
}

// The letter from the command line, without a display: with Ctrl it is
// converted by the program at Writer's path and shown by the one at the
// reader's path (here recording launchers; the Writer launcher writes the PDF
// as a converter does).
TEST(DocgenRunner, WritesTheLetterAndItsPdfFromTheCommandLine) {
  bt::test::TempOrdner laufwerk;
  const std::string c = laufwerk / "c";
  std::filesystem::create_directories(c + "/DERA");
  // The drive mapping also holds in the test process, so installiere below can place the recording
  // launchers at their Windows paths on this drive.
  plat::files::setze_laufwerk('C', c);
  bt::test::Aufzeichnung rec(laufwerk / "aufrufe");
  // The Writer script finds the output folder in $5 and the HTML file in $6, as the expected call
  // below lists. It writes a hidden .pdf first and then renames it, so the PDF only appears once
  // complete.
  rec.installiere("C:\\Program Files\\LibreOffice\\program\\swriter.exe", "writer",
                  "b=$(basename \"$6\" .html); printf '%%PDF-1.4' > \"$5/.$b.pdf\" && "
                  "mv \"$5/.$b.pdf\" \"$5/$b.pdf\"");
  rec.installiere("C:\\Program Files (x86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRd32.exe",
                  "reader");
  // The letter goes onto the command line in UTF-8; the check on the HTML file below expects its
  // Windows-1252 form.
  const std::string brief =
      "Sehr geehrte Frau Sch\xC3\xA4"
      "fer, anbei die Unterlagen zur Trauerfeier.";
  const Ergebnis e =
      docgen("--drive C=" + c + " --case 1001 --keys ctrl --answer no eval \"HTML_Brief_1('" +
             brief + "')\"");
  EXPECT_EQ(e.aus, ".T.\n") << e.fehler;
  EXPECT_EQ(e.rc, 0) << e.fehler;
  // Standard error must stay empty when both office programs are present.
  EXPECT_EQ(e.fehler, "");
  const std::string html = lies(c + "/DERA/HTML_Brief.html");
  EXPECT_NE(html.find("Sehr geehrte Frau Sch\xE4"
                      "fer"),
            std::string::npos)
      << "Windows-1252";
  using Aufrufe = std::vector<bt::test::Aufzeichnung::Aufruf>;
  const Aufrufe konvertierung = {{"--headless", "--convert-to", "pdf:writer_pdf_Export", "--outdir",
                                  c + "/DERA", c + "/DERA/HTML_Brief.html"}};
  const Aufrufe anzeige = {{"/N", c + "/DERA/HTML_Brief.pdf"}};
  // The conversion and the display are each expected as one recorded call with exactly these
  // arguments.
  EXPECT_EQ(rec.warte("writer", 1), konvertierung);
  EXPECT_EQ(rec.warte("reader", 1), anzeige);

  // Without the office programs the letter is still written, and the message says why
  // there is no PDF.
  std::filesystem::remove_all(c + "/Program Files");
  const Ergebnis ohne =
      docgen("--drive C=" + c + " --keys ctrl eval \"HTML_Brief_1('" + brief + "')\"");
  EXPECT_EQ(ohne.aus, ".T.\n") << ohne.fehler;
  EXPECT_NE(ohne.fehler.find("LibreOffice ist nicht ordentlich installiert"), std::string::npos)
      << ohne.fehler;
  // The drive mapping set above applies to the whole process; forgetting it keeps later tests from
  // resolving C through it.
  plat::files::vergiss_laufwerke();
}

// With nothing at the Writer path, the command fails with 2 before any exec. With a script there,
// the runner replaces itself by that script, so the script's output and its exit status 3 become
// the command's.
TEST(DocgenRunner, WandlerCommandRunsTheWriterLauncherAndPassesItsStatusOn) {
  bt::test::TempOrdner tmp;
  const std::string drive = " --drive C=" + tmp.pfad() + " ";
  Ergebnis e = docgen(drive + "wandler status");
  EXPECT_EQ(e.rc, 2);
  EXPECT_NE(e.fehler.find("LibreOffice ist nicht ordentlich installiert"), std::string::npos)
      << e.fehler;

  // A stand-in at the Writer path that says what it got and ends with status 3, as
  // the launcher does when the service does not run.
  const std::filesystem::path writer = tmp / "Program Files/LibreOffice/program/swriter.exe";
  std::filesystem::create_directories(writer.parent_path());
  // The script echoes its arguments, --wandler and the word, and exits with 3.
  bt::test::schreibe_bytes(writer, "#!/bin/sh\necho \"$@\"\nexit 3\n");
  // execv needs the execute bit, which owner_all grants.
  std::filesystem::permissions(writer, std::filesystem::perms::owner_all);
  for (const std::string was : {"start", "stop", "status"}) {
    e = docgen(drive + "wandler " + was);
    EXPECT_EQ(e.rc, 3) << was << e.fehler;
    EXPECT_EQ(e.aus, "--wandler " + was + "\n");
  }
  // An unknown word is rejected with the usage text and exit 2.
  e = docgen(drive + "wandler neu");
  EXPECT_EQ(e.rc, 2);
  EXPECT_NE(e.fehler.find("wandler start|stop|status"), std::string::npos) << e.fehler;
}

}  // namespace

// The template check: the demo templates are clean against every demo case;
// a broken copy gives one line per finding and exit 1, a file that cannot be
// read exit 2. The layout command sees cRufnummer and cHeute as the driver.
TEST(DocgenRunner, PruefenNamesEveryFindingOfATemplateAndTheDemoIsClean) {
  // The nine demo templates are checked without a case and with three cases; every run must report
  // no findings and exit 0.
  const std::string f = BT_BINARY_DIR "/demo/data/F/";
  const std::string vorlagen = f + "Brief.txt " + f + "Body.txt " + f + "Grabantrag.txt " + f +
                               "Ueberfuehrung.txt " + f + "Urne.txt " + f + "Vollmacht.txt " + f +
                               "Trauerdruck.odt " + f + "inditextF.txt " + f + "Inditext.txt";
  for (const char* fall : {"", "--case 1001 ", "--case 1003 ", "--case 1005 "}) {
    const Ergebnis e = docgen(std::string(fall) + "pruefen " + vorlagen);
    EXPECT_EQ(e.rc, 0) << fall << e.aus << e.fehler;
    EXPECT_EQ(e.aus,
              "9 Dateien gepr\xC3\xBC"
              "ft, keine Befunde.\n")
        << fall;
  }

  bt::test::TempOrdner ordner;
  std::filesystem::create_directories(ordner / std::string("F"));
  std::filesystem::copy_file(f + "inditextF.txt", ordner / std::string("F/inditextF.txt"));
  std::string antrag = lies(f + "Grabantrag.txt");
  // Two faults are planted. 13 is the length of "TRIM(1->name)", replaced by a misspelled field. 7
  // is the length of ",1070) ", whose closing ") " becomes a line break. Only inditextF.txt is
  // copied alongside, so the missing background and page image are reported too.
  antrag.replace(antrag.find("TRIM(1->name)"), 13, "TRIM(1->nmae)");
  antrag.replace(antrag.find(",1070) "), 7, ",1070\r\n");
  { std::ofstream(ordner / std::string("F/Grabantrag.txt"), std::ios::binary) << antrag; }
  const std::string kopie = ordner / std::string("F/Grabantrag.txt");
  Ergebnis e = docgen("pruefen " + kopie);
  EXPECT_EQ(e.rc, 1) << e.fehler;
  // Findings print in order as file:line:column. The unknown field and the unclosed placeholder
  // both point at 14:23, while findings about the whole file use column 1.
  EXPECT_EQ(e.aus,
            kopie + ":1:1: Der Hintergrund Grabantrag1.png (Zeile 2 von inditextF.txt) fehlt.\n" +
                kopie + ":14:23: Feld nicht vorhanden: 1->nmae\n" + kopie +
                ":14:23: Der Platzhalter endet nicht in seiner Zeile: nach der letzten "
                "Position fehlt \") \".\n" +
                kopie + ":49:1: Das Seitenbild Grabantrag2.png gibt es nicht.\n" +
                "1 Datei gepr\xC3\xBC"
                "ft, 4 Befunde.\n");

  // The missing file still counts among the checked files and turns the exit code to 2, even
  // though Brief.txt is clean.
  e = docgen("pruefen " + f + "Fehlt.txt " + f + "Brief.txt");
  EXPECT_EQ(e.rc, 2);
  EXPECT_EQ(e.aus,
            "2 Dateien gepr\xC3\xBC"
            "ft, keine Befunde, 1 nicht lesbar.\n");
  EXPECT_NE(e.fehler.find("Fehlt.txt l\xC3\xA4sst sich nicht lesen"), std::string::npos)
      << e.fehler;

  // Laying out a template with case 1001 must fill in the office phone number from cRufnummer, as
  // the driver does.
  e = docgen("--case 1001 layout " + f + "Grabantrag.txt --font Arial --size 11pt --zeile 0.49cm");
  EXPECT_EQ(e.rc, 0) << e.fehler;
  EXPECT_NE(e.aus.find("0221 / 94 38 27-0"), std::string::npos);
}

namespace {

// The runner's start errors with a display: the program's own message window
// (its test protocol: title and text, one line) and standard error say the
// same, naming the file as the office knows it and what to do; without a
// display only standard error.
TEST(DocgenRunner, StartErrorsGoToTheMessageWindowWithADisplay) {
  const bt::test::TempOrdner laufwerk;
  const std::string daten = laufwerk / "Demo/Daten";
  // The demo data is copied to Demo/Daten on a temporary drive, so the messages name it as
  // C:\Demo\Daten. The message program is copied to a Program Files path on the same drive.
  std::filesystem::create_directories(daten);
  std::filesystem::copy(BT_BINARY_DIR "/demo/data", daten,
                        std::filesystem::copy_options::recursive);
  const std::string fenster = laufwerk / "Program Files/Bestattung/bestattung-meldung";
  std::filesystem::create_directories(laufwerk / "Program Files/Bestattung");
  std::filesystem::copy_file(BT_BINARY_DIR "/apps/meldung/bestattung-meldung", fenster);
  const std::string protokoll = laufwerk / "meldungen.txt";

  struct Fall {
    const char* was;
    std::string argumente;
    std::string text;  // UTF-8, in the window and on standard error
  };
  const std::vector<Fall> faelle = {
      {"a case that is not there", "--data '" + daten + "' --case 9999 eval 1",
       "Den Fall 9999 gibt es nicht in C:\\Demo\\Daten\\AUFTRAG.DBF. Bitte prüfen Sie die "
       "Fallnummer."},
      {"a data folder that is not there", "--data '" + laufwerk.pfad() + "/Demo/Fehlt' eval 1",
       "Den Datenordner C:\\Demo\\Fehlt gibt es nicht. Bitte prüfen Sie, ob das Laufwerk "
       "verbunden ist."},
  };
  for (const Fall& f : faelle) {
    for (const bool anzeige : {true, false}) {
      SCOPED_TRACE(std::string(f.was) + (anzeige ? " with a display" : " without one"));
      std::remove(protokoll.c_str());
      // With DISPLAY set and Qt's offscreen platform, the message window runs without a screen and
      // writes title and text to the protocol file. With DISPLAY and WAYLAND_DISPLAY empty, no
      // window is started.
      const std::string umgebung =
          anzeige
              ? "DISPLAY=:99 QT_QPA_PLATFORM=offscreen BT_MELDUNG_PROTOKOLL='" + protokoll + "' "
              : "DISPLAY= WAYLAND_DISPLAY= BT_MELDUNG_PROTOKOLL='" + protokoll + "' ";
      const std::string fehler_datei = laufwerk / "stderr.txt";
      const std::string cmd = umgebung + BT_BINARY_DIR "/apps/docgen/docgen --drive C='" +
                              laufwerk.pfad() + "' " + f.argumente + " 2>'" + fehler_datei + "'";
      // Both start errors exit 2 whether or not a window is shown.
      EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
      const std::string fehler = lies(fehler_datei);
      EXPECT_NE(fehler.find("docgen: " + f.text), std::string::npos) << fehler;
      EXPECT_NE(fehler.find("Es wurde kein Dokument gemacht"), std::string::npos) << fehler;
      std::string fenster_text;
      // The window may write its protocol after the runner has exited, so the test polls up to 100
      // times at 50 ms each, about five seconds.
      for (int i = 0; i < 100 && anzeige && fenster_text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fenster_text = lies(protokoll);
      }
      if (anzeige) {
        // The protocol line starts with the title "Dokumente", a tab, and then the same text that
        // standard error carries.
        EXPECT_EQ(fenster_text.rfind("Dokumente\t" + f.text, 0), 0u) << fenster_text;
      } else {
        // The test waits 300 ms, so a window started late would have written its protocol before
        // the test checks that none exists.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(std::filesystem::exists(protokoll));
      }
    }
  }
}

}  // namespace
