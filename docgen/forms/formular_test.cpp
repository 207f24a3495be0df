// The form generators up to the delivery: case folder, dated names, the
// questions about existing documents, the ready PDF form, the ODT copy, the
// note in the case record.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "docgen/forms/formulare.h"
#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/office/aufrufe.h"
#include "platform/expr/expr.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/tables/arbeitsbereiche.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::process::VirtuelleUhr;
using plat::rt::Value;

// Maps drive C to a temporary folder that holds Daten/F. Sets the host variables the generators
// read. Records calls to Writer and the mail composer instead of running them.
class Formulare : public ::testing::Test {
 protected:
  Formulare() {
    // Clears any drive mappings a previous test left before mapping C; the destructor clears them
    // again so no mapping outlives the test.
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    fs::create_directories(laufwerk_ / "Daten/F");
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    fall_.setze_variable("cBuero", Value("Bestattungshaus Sonnenschein"));
    // Writer opens what is not converted; the mail composer is there.
    writer_.installiere(office::kWriter, "writer");
    writer_.installiere("C:\\Daten\\ThunderbirdPortable\\ThunderbirdPortable.exe", "mail");
  }
  ~Formulare() override { plat::files::vergiss_laufwerke(); }

  // host gives a path below the temporary drive; akte gives a file in case 004711's Antrag folder,
  // which is where HTML_Form_1 writes here.
  std::string host(const std::string& relativ) const { return laufwerk_ / relativ; }
  std::string akte(const std::string& datei) const {
    return host("Daten/Scans/Dokumente/004711/Antrag/" + datei);
  }
  // Writes the file and sets its modification time to noon of the given local day on the virtual
  // clock.
  void lege_an(const std::string& pfad, const std::string& inhalt, int jahr, int monat, int tag) {
    fs::create_directories(fs::path(pfad).parent_path());
    bt::test::schreibe_bytes(pfad, inhalt);
    const auto t = VirtuelleUhr::lokal(jahr, monat, tag, 12);
    fs::last_write_time(pfad, fs::file_time_type::clock::from_sys(t));
  }
  bool html_form(const std::string& body, const std::string& formular = "F\\Seite1.png",
                 const std::string& notiz = "") {
    // The file "F\Antrag.txt" yields the form name "Antrag" that the dated names carry. notiz is
    // the label of the note written into the case record.
    return HTML_Form_1(Value(body), Value(formular), Value("Times New Roman"), Value("12pt"),
                       Value("1cm"), Value("0.5"), Value(notiz), Value(), Value("F\\Antrag.txt"),
                       Value("amt@stadt.de"), Value("Antrag"));
  }
  std::vector<plat::ui::SkriptBenutzer::Eintrag> protokoll() {
    // Every dialog the scripted user was shown, in order, with its title and text.
    return fall_.benutzer().protokoll();
  }
  std::string notiz() const {
    // Reads the notes field of the case record in work area 1; any value that is not text reads as
    // empty.
    const Value v = plat::tables::tabelle(1)->lese("notiz");
    return v.ist_text() ? v.text() : "";
  }

  test::TestFall fall_;
  bt::test::TempOrdner laufwerk_;
  // Declared after laufwerk_ because its initializer uses that folder, and members are built in
  // declaration order.
  bt::test::Aufzeichnung writer_{laufwerk_ / "writer_aufrufe"};
};

TEST_F(Formulare, WritesTheDatedDocumentInWindows1252) {
  // The body is code page 850 text with a placeholder and a CRLF. The file must hold its
  // Windows-1252 form, with the placeholder left as plain text.
  EXPECT_TRUE(
      html_form("Gr\x81\xE1"
                "e an $(x)\r\nZeile 2"));
  const std::string html = bt::test::lies_bytes(akte("Antrag_004711_11.12.2026.html"));
  EXPECT_EQ(html.rfind("<!DOCTYPE HTML PUBLIC", 0), 0u);
  EXPECT_NE(html.find("\t<TITLE>Antrag</TITLE>\r\n"), std::string::npos);
  EXPECT_NE(html.find("\">\r\nGr\xFC\xDF"
                      "e an $(x)\r\nZeile 2</FONT></PRE></BODY></HTML>"),
            std::string::npos);
  // The background image path climbs four folders, from the case folder up to the data folder.
  EXPECT_NE(html.find("url(../../../../F/Seite1.png)"), std::string::npos);
  // No display of a text form without Ctrl: it goes to Writer (not installed
  // here, which is not noticed), then the mail question.
  ASSERT_EQ(protokoll().size(), 1u);
  EXPECT_EQ(protokoll()[0].titel,
            "M\x94"
            "chten Sie das Formular mailen an amt@stadt.de?");
  EXPECT_EQ(protokoll()[0].text,
            "Ggf. vorher ausf\x81llen und dann:\r\nmailen = Ja --- abbrechen = NEIN");
}

TEST_F(Formulare, TodaysDocumentIsOverwrittenOnlyWhenTheUserSaysSo) {
  // Tries both answers, each time with a fresh document of today already in place.
  for (bool ja : {false, true}) {
    lege_an(akte("Antrag_004711_11.12.2026.html"), "alt", 2026, 12, 11);
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().antworte(ja);
    // The run's result follows the answer: No ends it with false and leaves the old content
    // untouched.
    EXPECT_EQ(html_form("neu"), ja);
    ASSERT_GE(protokoll().size(), 1u);
    EXPECT_EQ(protokoll()[0].titel, "Diese Datei ist schon vorhanden mit Datum von heute!");
    EXPECT_EQ(protokoll()[0].text,
              "Soll sie \x81"
              "berschrieben werden?");
    const std::string html = bt::test::lies_bytes(akte("Antrag_004711_11.12.2026.html"));
    EXPECT_EQ(html == "alt", !ja);
  }
}

TEST_F(Formulare, AnOlderDaysDocumentIsMadeAgainTodayOrRewritten) {
  // Yes makes today's document and keeps the older one; No writes the older
  // day's document again and makes none of today.
  struct Fall {
    bool ja;
    std::string geschrieben, bleibt_alt, nicht_da;
  };
  for (const Fall& f :
       {Fall{true, "Antrag_004711_11.12.2026.html", "Antrag_004711_05.12.2026.html", ""},
        Fall{false, "Antrag_004711_05.12.2026.html", "", "Antrag_004711_11.12.2026.html"}}) {
    // Starts each case from an empty case tree so that files from the previous case do not count.
    fs::remove_all(host("Daten/Scans"));
    lege_an(akte("Antrag_004711_01.12.2026.html"), "alt", 2026, 12, 1);
    lege_an(akte("Antrag_004711_05.12.2026.html"), "alt", 2026, 12, 5);
    // Resembles the pattern but carries no date: not a document of a day.
    lege_an(akte("Antrag_004711_Kopie.html"), "alt", 2026, 12, 10);
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().antworte(f.ja);
    EXPECT_TRUE(html_form("neu"));
    ASSERT_GE(protokoll().size(), 1u);
    // The undated file is newer, yet the question names the later dated document, so names without
    // a date are not taken into account.
    EXPECT_EQ(protokoll()[0].titel, "Diese Datei ist schon vorhanden mit Datum vom 05.12.2026!");
    EXPECT_EQ(protokoll()[0].text, "Soll sie heute nochmal erzeugt werden?");
    EXPECT_NE(bt::test::lies_bytes(akte(f.geschrieben)).find("neu</FONT>"), std::string::npos);
    if (!f.bleibt_alt.empty()) {
      EXPECT_EQ(bt::test::lies_bytes(akte(f.bleibt_alt)), "alt") << f.bleibt_alt;
    }
    if (!f.nicht_da.empty()) {
      EXPECT_FALSE(fs::exists(akte(f.nicht_da))) << f.nicht_da;
    }
    EXPECT_EQ(bt::test::lies_bytes(akte("Antrag_004711_01.12.2026.html")), "alt");
  }
}

TEST_F(Formulare, DocumentsHeldOpenElsewhereStopTheRunUntouched) {
  const std::string ordner = "C:\\Daten\\Scans\\Dokumente\\004711\\Antrag\\";
  struct Fall {
    std::string datei, meldung;
  };
  // One case for each kind of held file: an HTML file's message names Writer, and a PDF's message
  // names a viewer.
  for (const Fall& f :
       {Fall{"Antrag_004711_11.12.2026.html",
             "Es ist bereits ein " + ordner + "Antrag_004711_11.12.2026.html offen!\r\nBitte " +
                 ordner +
                 "Antrag_004711_11.12.2026.html im OfficeWriter schlie\xE1"
                 "en, dann nochmal versuchen!"},
        Fall{"Antrag_004711_11.12.2026.pdf",
             "Es ist bereits eine Datei " + ordner +
                 "Antrag_004711_11.12.2026.pdf offen!\r\nBitte AdobeReader schlie\xE1"
                 "en, dann nochmal "
                 "versuchen!"}}) {
    fs::remove_all(host("Daten/Scans"));
    lege_an(akte(f.datei), "offen", 2026, 12, 11);
    // LibreOffice's lock file beside it: the document is open in Writer.
    lege_an(akte(".~lock." + f.datei + "#"), "", 2026, 12, 11);
    fall_.benutzer().leere_protokoll();
    // Any body will do, because the run stops before anything is written.
    EXPECT_FALSE(html_form("<INPUT>"));
    EXPECT_EQ(fall_.benutzer().meldungen(), std::vector<std::string>{f.meldung});
    EXPECT_EQ(bt::test::lies_bytes(akte(f.datei)), "offen");
    // In the PDF case, no HTML document of today may have been written either.
    EXPECT_FALSE(fs::exists(akte("Antrag_004711_11.12.2026.html")) &&
                 f.datei != "Antrag_004711_11.12.2026.html");
  }
}

TEST_F(Formulare, AnOlderDaysDocumentOpenInWriterIsNotRewritten) {
  lege_an(akte("Antrag_004711_05.12.2026.html"), "alt", 2026, 12, 5);
  lege_an(akte(".~lock.Antrag_004711_05.12.2026.html#"), "", 2026, 12, 5);
  fall_.benutzer().antworte(false);  // not today: the older day's file again
  // Writing the older file again runs into its lock, so the run stops with the open-file message
  // and the file keeps its content.
  EXPECT_FALSE(html_form("neu"));
  ASSERT_EQ(fall_.benutzer().meldungen().size(), 1u);
  EXPECT_EQ(
      fall_.benutzer().meldungen()[0].rfind("Es ist bereits ein C:\\Daten\\Scans\\Dokumente\\"
                                            "004711\\Antrag\\Antrag_004711_05.12.2026.html offen!",
                                            0),
      0u);
  EXPECT_EQ(bt::test::lies_bytes(akte("Antrag_004711_05.12.2026.html")), "alt");
}

// A form whose upper-cased name contains "ORIGINAL.PDF" is shown as it is, and nothing is written
// to the case folder.
TEST_F(Formulare, AReadyPdfFormIsShownAsItIsAndNoted) {
  bt::test::Aufzeichnung rec(laufwerk_ / "aufrufe");
  struct Fall {
    const char* reader;  // nullptr: none; else the shell lines after the call is recorded
    bool ergebnis;
    std::vector<std::string> meldungen;
  };
  // With no viewer the run stops with a message. A viewer that exits with 1 ends it quietly. One
  // that exits with 0 makes the run succeed and enter the note.
  for (const Fall& f :
       {Fall{nullptr, false, {"Der Adobe Reader DC ist nicht ordentlich installiert!"}},
        // A viewer that cannot show it has said why itself: no note.
        Fall{"exit 1", false, {}}, Fall{"", true, {}}}) {
    if (f.reader) rec.installiere(office::kReaderDC, "reader", f.reader);
    fall_.benutzer().leere_protokoll();
    EXPECT_EQ(html_form("<INPUT>", "F\\Antrag_original.pdf", "Antrag gedruckt"), f.ergebnis);
    EXPECT_EQ(fall_.benutzer().meldungen(), f.meldungen);
    // The case folder is created before the PDF check, but it stays empty in every case.
    EXPECT_TRUE(fs::is_empty(host("Daten/Scans/Dokumente/004711/Antrag")));
    // The note, made of a CRLF, the label, the day, and the case's name and address, is entered
    // only after a successful display.
    EXPECT_EQ(notiz(), f.ergebnis ? "\r\nAntrag gedruckt: 11.12.2026, Frau Erika Musterfrau, "
                                    "Lindenweg 3, 20095 Hamburg"
                                  : "");
  }
  // The PDF as it lies in the forms folder, relative to the data folder (the
  // host's current folder).
  EXPECT_EQ(rec.warte("reader", 2), (std::vector<std::vector<std::string>>{
                                        {"F/Antrag_original.pdf"}, {"F/Antrag_original.pdf"}}));
}

TEST_F(Formulare, ACaseFolderThatCannotBeMadeStopsTheRun) {
  // A file named Scans stands where a folder on the case folder's path must be, so creating that
  // folder fails.
  bt::test::schreibe_bytes(host("Daten/Scans"), "eine Datei, kein Ordner");
  EXPECT_FALSE(html_form("Text"));
  EXPECT_EQ(
      fall_.benutzer().meldungen(),
      std::vector<std::string>{
          "Der Ordner C:\\Daten\\Scans\\Dokumente\\004711\\Antrag kann nicht erzeugt werden!"});
}

// The notes field as python3-dbf reads it from the file (UTF-8).
std::string notiz_von_python(const std::string& dbf) {
  // Reads the first record's notiz through python3's dbf module, apart from the platform's table
  // code, so the check covers what the file itself holds.
  const std::string befehl =
      "/usr/bin/python3 -c \"import dbf,sys; t=dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY); "
      "sys.stdout.write(t[0].notiz)\" '" +
      dbf + "'";
  std::string aus;
  FILE* p = ::popen(befehl.c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) aus.append(buf, n);
  // A non-zero exit status, such as one from a missing dbf module, fails the test and shows the
  // command.
  EXPECT_EQ(::pclose(p), 0) << befehl;
  return aus;
}

TEST_F(Formulare, TheNoteGoesInOnceADay) {
  // Two runs on the same day: the first answers only the mail question, and the second answers the
  // overwrite question before it.
  for (int lauf = 0; lauf < 2; ++lauf) {
    if (lauf == 1) fall_.benutzer().antworte(true);  // overwrite today's document
    fall_.benutzer().antworte(true);                 // mail it
    EXPECT_TRUE(html_form("Text", "F\\Seite1.png", "Antrag gestellt"));
  }
  // The record holds one note, despite the two runs.
  EXPECT_EQ(notiz_von_python((fall_.ordner() / "fall.dbf").string()),
            "\r\nAntrag gestellt: 11.12.2026, Frau Erika Musterfrau, Lindenweg 3, 20095 Hamburg");
}

TEST_F(Formulare, ANoteWaitsForALockedRecordThenGivesUp) {
  // Another workstation holds the case record.
  auto andere = plat::tables::oeffne_datei((fall_.ordner() / "fall.dbf").string());
  // Locks the first record through a second handle, as another workstation would.
  andere->gehe_oben();
  ASSERT_TRUE(andere->sperre());
  fall_.benutzer().antworte(true);
  // The run still succeeds; only the note is left out, and the message quotes it.
  EXPECT_TRUE(html_form("Text", "F\\Seite1.png", "Antrag gestellt"));
  ASSERT_EQ(fall_.benutzer().meldungen().size(), 1u);
  EXPECT_EQ(fall_.benutzer().meldungen()[0],
            "Der Auftrag wird gerade an einem anderen Platz bearbeitet.\r\nDiese Notiz wurde nicht "
            "eingetragen:\r\nAntrag gestellt: 11.12.2026, Frau Erika Musterfrau, Lindenweg 3, "
            "20095 Hamburg");
  EXPECT_EQ(notiz(), "");

  // Released again, the next run adds it, and the lock is not kept.
  andere->entsperre();
  fall_.benutzer().leere_protokoll();
  // After the lock is released, the run asks to overwrite today's document and then to mail it,
  // hence two answers.
  fall_.benutzer().antworte(true);
  fall_.benutzer().antworte(true);
  EXPECT_TRUE(html_form("Text", "F\\Seite1.png", "Antrag gestellt"));
  EXPECT_TRUE(fall_.benutzer().meldungen().empty());
  EXPECT_NE(notiz().find("Antrag gestellt"), std::string::npos);
  // The second handle can lock again, so the run did not keep a lock of its own.
  EXPECT_TRUE(andere->sperre());
}

class OdtFormular : public Formulare {
 protected:
  bool odt_form(const std::string& datei = "F\\Sterbefall.odt") {
    // Passes empty values apart from the form name "Sterbefall", a single blank and the template
    // file.
    return ODT_Form_1(Value(""), Value(""), Value(""), Value(""), Value(""), Value(""),
                      Value("Sterbefall"), Value(" "), Value(datei));
  }
  std::string kopie(const std::string& datum) const {
    // The copy of the template for the given day, in case 004711's Sterbefall folder.
    return host("Daten/Scans/Dokumente/004711/Sterbefall/Sterbefall_004711_" + datum + ".odt");
  }
};

TEST_F(OdtFormular, CopiesTheTemplateFromDeraBeforeTheDataFolder) {
  // First only the data folder has the template; then a copy below DERA is added, and that one is
  // taken.
  lege_an(host("Daten/F/Sterbefall.odt"), "aus dem Datenordner", 2026, 1, 1);
  EXPECT_TRUE(odt_form());
  EXPECT_EQ(bt::test::lies_bytes(kopie("11.12.2026")), "aus dem Datenordner");

  lege_an(host("DERA/F/Sterbefall.odt"), "aus DERA", 2026, 1, 1);
  // Removing today's copy keeps the second run from asking whether to overwrite it.
  fs::remove(kopie("11.12.2026"));
  EXPECT_TRUE(odt_form());
  EXPECT_EQ(bt::test::lies_bytes(kopie("11.12.2026")), "aus DERA");
}

TEST_F(OdtFormular, TodaysCopyIsReplacedOnlyWhenTheUserSaysSo) {
  lege_an(host("Daten/F/Sterbefall.odt"), "Vorlage", 2026, 1, 1);
  for (bool ja : {false, true}) {
    lege_an(kopie("11.12.2026"), "ausgefuellt", 2026, 12, 11);
    // Moves the copy's time to 8 o'clock of the same day; it still counts as today's copy.
    fs::last_write_time(kopie("11.12.2026"),
                        fs::file_time_type::clock::from_sys(VirtuelleUhr::lokal(2026, 12, 11, 8)));
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().antworte(ja);
    // Yes replaces the filled copy with the template; No ends the run with false.
    EXPECT_EQ(odt_form(), ja);
    ASSERT_GE(protokoll().size(), 1u);
    EXPECT_EQ(protokoll()[0].titel, "Diese Datei ist schon vorhanden mit Datum von heute!");
    EXPECT_EQ(bt::test::lies_bytes(kopie("11.12.2026")), ja ? "Vorlage" : "ausgefuellt");
  }
}

TEST_F(OdtFormular, AnOlderCopyIsMadeAgainTodayOrKeptAsItIs) {
  lege_an(host("Daten/F/Sterbefall.odt"), "Vorlage", 2026, 1, 1);
  for (bool ja : {true, false}) {
    fs::remove_all(host("Daten/Scans"));
    lege_an(kopie("03.12.2026"), "ausgefuellt", 2026, 12, 3);
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().antworte(ja);
    // Both answers end in success: Yes makes today's copy, and No goes on with the older one.
    EXPECT_TRUE(odt_form());
    EXPECT_EQ(protokoll()[0].titel, "Diese Datei ist schon vorhanden mit Datum vom 03.12.2026!");
    // No keeps the older copy with what was filled in, and goes on with it.
    EXPECT_EQ(bt::test::lies_bytes(kopie("03.12.2026")), "ausgefuellt");
    EXPECT_EQ(fs::exists(kopie("11.12.2026")), ja);
  }
}

TEST_F(OdtFormular, ACopyOpenInWriterIsNotReplaced) {
  lege_an(host("Daten/F/Sterbefall.odt"), "Vorlage", 2026, 1, 1);
  lege_an(kopie("11.12.2026"), "ausgefuellt", 2026, 12, 11);
  lege_an(host("Daten/Scans/Dokumente/004711/Sterbefall/.~lock.Sterbefall_004711_11.12.2026.odt#"),
          "", 2026, 12, 11);
  // The lock file beside today's copy stops the run with the Writer message.
  EXPECT_FALSE(odt_form());
  const std::string datei =
      "C:\\Daten\\Scans\\Dokumente\\004711\\Sterbefall\\Sterbefall_004711_11.12.2026.odt";
  EXPECT_EQ(fall_.benutzer().meldungen(),
            std::vector<std::string>{"Es ist bereits ein " + datei + " offen!\r\nBitte " + datei +
                                     " im OfficeWriter schlie\xE1"
                                     "en, dann nochmal versuchen!"});
  EXPECT_EQ(bt::test::lies_bytes(kopie("11.12.2026")), "ausgefuellt");
}

TEST_F(OdtFormular, AMissingTemplateIsNamedAndNothingGoesOn) {
  // With the template neither below DERA nor in the data folder, the message names the path in the
  // data folder.
  EXPECT_FALSE(odt_form());
  EXPECT_EQ(
      fall_.benutzer().meldungen(),
      std::vector<std::string>{"Die Vorlage C:\\Daten\\F\\Sterbefall.odt ist nicht vorhanden!"});
  EXPECT_EQ(protokoll().size(), 1u);  // no mail question after it
}

TEST_F(Formulare, NoWriterWritesForACaseWhoseRecordIsDeleted) {
  // The host stands on the case record after it was deleted elsewhere.
  fs::create_directories(host("DERA"));
  bt::test::schreibe_bytes(host("Daten/Druck.odt"), "PK odt");
  // Deletes the record in work area 1 and commits it while the host stays on it.
  plat::tables::tabelle(1)->loesche();
  plat::tables::tabelle(1)->commit();
  // Each generator is called through the expression evaluator, and each must return false with the
  // same message.
  for (const char* aufruf :
       {"HTML_Form_1('Text', '', 'Arial', '12pt', '1cm', '0', 'Antrag', '', 'F\\Antrag.txt')",
        "HTML_Form_01('Text', '', 'Arial', '12pt', '1cm', '0', 'Antrag', '', 'F\\Antrag.txt')",
        "ODT_Form_1('', '', '', '', '', '', 'Druck', ' ', 'Druck.odt')",
        "HTML_Brief_1('Ein Brief an die Familie, l\x84nger als f\x81nfzig Zeichen, als Text.')"}) {
    fall_.benutzer().leere_protokoll();
    EXPECT_FALSE(plat::expr::auswerten(aufruf).logisch()) << aufruf;
    EXPECT_EQ(fall_.benutzer().meldungen(),
              std::vector<std::string>{
                  "Der Fall 4711 ist gel\x94scht. Es wird kein Dokument geschrieben."})
        << aufruf;
  }
  // Nothing was written: there is no case folder and no letter below DERA.
  EXPECT_FALSE(fs::exists(host("Daten/Scans")));
  EXPECT_FALSE(fs::exists(host("DERA/HTML_Brief.html")));
}

TEST_F(Formulare, ShortPathIsThePathItselfWhenItExists) {
  // A path with a blank in it that exists is its own short form, and so is an existing folder. A
  // path that does not exist and the empty string both give "".
  lege_an(host("Daten/F/Lange Vorlage.odt"), "", 2026, 1, 1);
  EXPECT_EQ(Lfn2Sfn("C:\\Daten\\F\\Lange Vorlage.odt"), "C:\\Daten\\F\\Lange Vorlage.odt");
  EXPECT_EQ(Lfn2Sfn("C:\\Daten\\F"), "C:\\Daten\\F");
  EXPECT_EQ(Lfn2Sfn("C:\\Daten\\F\\Fehlt.odt"), "");
  EXPECT_EQ(Lfn2Sfn(""), "");
}

}  // namespace
}  // namespace docgen
