// The HTML letter end to end with recording launchers at the programs' paths
// in a temporary drive folder and a virtual clock under which a simulated
// converter writes the PDF once the Writer launcher has recorded its call.
#include "docgen/letters/html_brief.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "docgen/office/aufrufe.h"
#include "platform/expr/expr.h"
#include "platform/files/dateizeit.h"
#include "platform/files/pfad.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"
#include "testing/programme/wandler_uhr.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace docgen;
using plat::process::Uhr;
using plat::process::VirtuelleUhr;
using plat::rt::Value;
using plat::ui::Taste;
using Args = std::vector<std::string>;

// A letter text of more than 50 characters (it is taken as the text itself).
const std::string kBrief =
    "Frau\r\nErika Musterfrau\r\nLindenweg 3\r\n20095 Hamburg\r\n\r\nSehr geehrte Frau "
    "Musterfrau,\r\nwir gr\x81\xE1"
    "en Sie.";
// Where the letter's PDF is, after no program could show it.
const std::string kGespeichert =
    "Die PDF-Datei ist gespeichert: C:\\DERA\\HTML_Brief.pdf\r\nSie k\x94nnen sie dort \x94"
    "ffnen oder ausdrucken, sobald ein PDF-Programm eingerichtet ist.";

class HtmlBriefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', c_);
    fs::create_directories(c_ + "/DERA");
    fs::create_directories(c_ + "/Daten");
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    fall_.setze_variable("cBuero", Value("Bestattungen Sonnenschein"));
    rec_.installiere(office::kWriter, "writer");
    rec_.installiere(office::kReaderDC, "readerdc");
    rec_.installiere(office::kAcrobatDC, "acrobatdc");
  }
  void TearDown() override { plat::files::vergiss_laufwerke(); }

  std::string html_pfad() const { return c_ + "/DERA/HTML_Brief.html"; }
  std::string pdf_pfad() const { return c_ + "/DERA/HTML_Brief.pdf"; }
  std::string html() const { return bt::test::lies_bytes(html_pfad()); }
  // The document without the blank padding.
  std::string dokument() const {
    std::string d = html();
    d.erase(d.find_last_not_of(' ') + 1);
    return d;
  }
  std::vector<std::string> meldungen() { return fall_.benutzer().meldungen(); }

  // The converter: once the letter is written and `nach` has passed, it waits
  // (in real time) for the Writer launcher's call and writes the PDF at that
  // virtual moment.
  void konverter(milliseconds nach) {
    const auto start = uhr_.jetzt();
    auto fertig = std::make_shared<bool>(false);
    uhr_.nach_schlaf = [this, start, nach, fertig](Uhr::Zeitpunkt jetzt) {
      // Nothing to convert before the letter is written (the pause after creating its file).
      std::error_code ec;
      if (*fertig || jetzt - start < nach || fs::file_size(html_pfad(), ec) == 0) return;
      if (rec_.warte("writer", 1).empty()) return;
      bt::test::schreibe_bytes(pdf_pfad(), "%PDF-1.7 neu");
      ASSERT_TRUE(plat::files::setze_aenderungszeit(pdf_pfad(), jetzt));
      *fertig = true;
    };
  }

  // Launches that arrived, after a short quiet time for those that should not.
  std::vector<Args> ruhig(const std::string& name) {
    std::this_thread::sleep_for(milliseconds(300));
    return rec_.aufrufe(name);
  }

  docgen::test::TestFall fall_;
  bt::test::WandlerUhr uhr_{VirtuelleUhr::lokal(2026, 12, 11, 9, 30, 15) + milliseconds(400)};
  plat::process::UhrWechsel wechsel_{uhr_};
  bt::test::TempOrdner laufwerk_;
  const std::string c_ = laufwerk_ / "c";
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
};

std::string zeilen(const std::vector<std::string>& z) {
  std::string r;
  for (const auto& s : z) r += s + "\r\n";
  return r;
}

TEST_F(HtmlBriefTest, WritesTheWholeDocumentInWindows1252AndOpensItInWriter) {
  EXPECT_TRUE(HTML_Brief_1(kBrief));
  const std::string erwartet =
      zeilen({"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">", "<HTML>",
              "<HEAD>",
              "\t<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1252\">",
              "\t<TITLE>HTML_Brief</TITLE>", "\t<META NAME=\"GENERATOR\" CONTENT=\"VOZU.EXE\">",
              "\t<META NAME=\"CHANGEDBY\" CONTENT=\"Bestattungen Sonnenschein\">",
              "\t<STYLE TYPE=\"text/css\">", "\t<!--",
              "\t\t@page { size: 21cm 29.7cm; margin:  1cm 1cm 1cm 2cm; }",
              "\t\tP { margin-bottom: 0.21cm }",
              "\t\tP#cour { font-family: \"Times New Roman\", serif; }",
              "\t\tPRE { font-family: \"Times New Roman\", serif; font-size: 18pt; line-height: "
              "0.89cm; }",
              "\t-->", "\t</STYLE>", "</HEAD>", "<BODY LANG=\"de-DE\">"}) +
      "<PRE>Frau\r\nErika Musterfrau\r\nLindenweg 3\r\n20095 Hamburg\r\n\r\nSehr geehrte Frau "
      "Musterfrau,\r\nwir gr\xFC\xDF"
      "en Sie.</FONT></PRE></BODY></HTML>";
  EXPECT_EQ(dokument(), erwartet);
  EXPECT_EQ(html().size(), 10000u) << "padded with blanks to 10000 bytes";
  EXPECT_EQ(rec_.warte("writer", 1), std::vector<Args>{{html_pfad()}});
  EXPECT_TRUE(meldungen().empty());
  EXPECT_EQ(uhr_.geschlafen_hundertstel(), 100) << "one second after creating the file";
}

TEST_F(HtmlBriefTest, LayoutChoices) {
  bt::test::schreibe_bytes(c_ + "/DERA/Temp_Brief.txt", "  Aus der Datei  ");
  struct Fall {
    const char* was;
    std::vector<std::optional<std::string>> parameter;  // cFile .. cZeileCM
    std::vector<std::string> enthalten;
    std::string text;  // the document from "</HEAD>\r\n" on, when given
  };
  const std::string url = "file://" + c_ + "/Daten/briefkopf.png";
  const std::vector<Fall> faelle = {
      {"line height given in centimetres",
       {kBrief, {}, {}, "11pt", {}, "0.5"},
       {"font-size: 11pt; line-height: 0.50cm; }"},
       ""},
      {"a lower-case .png below the text, relative to the data folder",
       {kBrief, "briefkopf.png", "Arial", "12pt", "2cm 1cm 1cm 1cm", "0.1"},
       {"\t\t@page { size: 21cm 29.7cm; margin:  2cm 1cm 1cm 1cm; }\r\n",
        "\t\tPRE { font-family: Arial; font-size: 12pt; line-height: 0.42cm; }\r\n"},
       "</HEAD>\r\n<BODY LANG=\"de-DE\" STYLE=\"background: url(" + url +
           ") no-repeat middle center scroll\">\r\n<PRE "
           "STYLE=\"margin-top:0;margin-bottom:0cm\">\r\n"
           "<FONT style=\" font-family: Arial; font-size: 12pt; line-height: 0.42cm; \">" +
           plat::text::cp850_to_cp1252(kBrief) + "</FONT></PRE></BODY></HTML>"},
      {"an image under C:\\DERA is not moved; a JPG lies under nothing",
       {kBrief, "C:\\DERA\\kopf.jpg"},
       {},
       "</HEAD>\r\n<BODY LANG=\"de-DE\">\r\n<PRE>" + plat::text::cp850_to_cp1252(kBrief) +
           "</FONT></PRE></BODY></HTML>"},
      {"a temporary file: the short variant",
       {"c:\\dera\\Temp_Brief.txt"},
       {"\t<TITLE>c:\\dera\\Temp_Brief.txt</TITLE>\r\n",
        "\t<META NAME=\"GENERATOR\" CONTENT=\"ZELD.EXE\">\r\n",
        "\t\tP#cour { font-family: \"Times New Roman\", serif; }\r\n\t-->\r\n"},
       "</HEAD>\r\n<BODY LANG=\"de-DE\">\r\n<PRE STYLE=\"margin-top:0;margin-bottom:0\">Aus der "
       "Datei</FONT></PRE></BODY></HTML>"},
      {"the short variant over a PNG",
       {"c:\\dera\\Temp_Brief.txt", "briefkopf.png"},
       {},
       "</HEAD>\r\n<BODY LANG=\"de-DE\" BACKGROUND=\"" + url +
           "\" DIR=\"LTR\" STYLE=\"background: "
           "url(" +
           url +
           ") no-repeat middle center scroll\">\r\n<PRE STYLE=\"margin-top:0;margin-"
           "bottom:0\">Aus der Datei</FONT></PRE></BODY></HTML>"},
      {"the fixed letterhead sets its own layout and text",
       {kBrief, "WRQ_GhAusz.png", "Arial", "20pt", "1cm", "0.3"},
       {"\t\t@page { size: 21cm 29.7cm; margin:  0cm 0cm 0cm 0cm; }\r\n",
        "\t\tPRE { font-family: Times New Roman; font-size: 14pt; line-height: 0.49cm; }\r\n"},
       "</HEAD>\r\n<BODY LANG=\"de-DE\" STYLE=\"background: url(file://" + c_ +
           "/Daten/WRQ_GhAusz.png) no-repeat middle center scroll\">\r\n<PRE STYLE=\"margin-top:0;"
           "margin-bottom:0cm\">\r\n<FONT style=\" font-family: Times New Roman; font-size: 14pt; "
           "line-height: 0.49cm; \">\r\n\r\n" +
           std::string(65, ' ') +
           "Auftrag:   4711\r\n\r\n"
           "\r\n\r\n\r\n\r\n" +
           std::string(35, ' ') +
           "Karl Musterfrau\r\n"
           "</FONT></PRE></BODY></HTML>"},
  };
  for (const auto& f : faelle) {
    auto p = f.parameter;
    p.resize(6);
    EXPECT_TRUE(HTML_Brief_1(p[0], p[1], p[2], p[3], p[4], p[5])) << f.was;
    const std::string d = dokument();
    for (const auto& teil : f.enthalten)
      EXPECT_NE(d.find(teil), std::string::npos) << f.was << ": " << teil;
    if (!f.text.empty()) {
      EXPECT_EQ(d.substr(d.find("</HEAD>")), f.text) << f.was;
    }
  }
  EXPECT_TRUE(meldungen().empty());
}

TEST_F(HtmlBriefTest, TextOrFileBy50CharactersAndTheIndentationFixOfInvoices) {
  const std::string name50 = "c:\\dera\\" + std::string(38, 'n') + ".txt";  // 50 characters
  ASSERT_EQ(name50.size(), 50u);
  bt::test::schreibe_bytes(c_ + "/DERA/" + std::string(38, 'n') + ".txt", "Aus der Datei");
  const std::string abr = "Rechnung\r\n     Pos. 1\r\n          Pos. 2\r\n     Summe";
  bt::test::schreibe_bytes(c_ + "/DERA/dHTML.abr", abr);
  bt::test::schreibe_bytes(c_ + "/DERA/anders.abr", abr);
  bt::test::schreibe_bytes(c_ + "/DERA/null.txt", std::string("vor\0nach", 8));
  struct Fall {
    std::string cFile;
    std::string text;
  };
  const std::vector<Fall> faelle = {
      {name50, "Aus der Datei"},
      {name50 + "x", name50 + "x"},  // 51 characters are the text
      {"c:\\dera\\dHTML.abr", "Rechnung\r\nPos. 1\r\n     Pos. 2\r\nSumme"},
      {"c:\\dera\\anders.abr", abr},
      {"C:\\DERA\\dHTML.abr", abr},  // the fix is for the exact name only
      {"c:\\dera\\null.txt", "vor"},
      {"c:\\dera\\fehlt.txt", ""},
  };
  for (const auto& f : faelle) {
    EXPECT_TRUE(HTML_Brief_1(f.cFile)) << f.cFile;
    const std::string d = dokument();
    const std::size_t von = d.find("<PRE>") + 5;
    EXPECT_EQ(d.substr(von, d.find("</FONT></PRE>") - von), f.text) << f.cFile;
  }
}

TEST_F(HtmlBriefTest, BoldPassagesKeepTheColumnsAfterThem) {
  EXPECT_TRUE(HTML_Brief_1(std::string(50, '-') + "\r\n<B>Summe</B>      100,00 EUR\r\n"
                                                  "Porto             7,00 EUR</B>"));
  EXPECT_NE(dokument().find("<B>Summe</B>             100,00 EUR\r\nPorto             7,00 "
                            "EUR</B>       </FONT>"),
            std::string::npos);
}

TEST_F(HtmlBriefTest, ALetterShorterThanTheOneBeforeLeavesOnlyBlanks) {
  bt::test::schreibe_bytes(html_pfad(), "");
  struct stat vorher {};
  ::stat(html_pfad().c_str(), &vorher);
  std::size_t laenge = 0;
  // A long letter, a short one, one beyond 20000 bytes, a short one again.
  for (std::size_t textlaenge : {14000, 100, 30000, 200}) {
    EXPECT_TRUE(HTML_Brief_1(std::string(textlaenge, 'x')));
    const std::string h = html();
    laenge = std::max({laenge, dokument().size(), std::size_t{10000}});
    EXPECT_EQ(h.size(), laenge) << textlaenge;
    EXPECT_EQ(h.find_first_not_of(' ', h.find("</HTML>") + 7), std::string::npos)
        << textlaenge << ": only blanks after the letter";
  }
  struct stat nachher {};
  ::stat(html_pfad().c_str(), &nachher);
  EXPECT_EQ(nachher.st_ino, vorher.st_ino) << "rewritten in place";
}

TEST_F(HtmlBriefTest, ConvertingShowingOrEditing) {
  const Args konvertierung = {"--headless", "--convert-to", "pdf:writer_pdf_Export",
                              "--outdir",   c_ + "/DERA",   html_pfad()};
  const std::string kein_libreoffice = "LibreOffice ist nicht ordentlich installiert";
  struct Fall {
    const char* was;
    bool ctrl;
    std::string text;
    std::vector<std::string_view> fehlt;  // programs not installed
    bool konvertiert;                     // the converter writes the PDF after 1.2 s
    std::vector<std::string> meldungen;
    std::vector<Args> writer;
    std::string leser;  // the launcher that shows the PDF
    long geschlafen;    // hundredths of a second
  };
  const std::vector<Fall> faelle = {
      {"Ctrl: converted, shown in Reader DC",
       true,
       kBrief,
       {},
       true,
       {},
       {konvertierung},
       "readerdc",
       120},
      {"input fields without Ctrl",
       false,
       kBrief + "<INPUT TYPE=\"text\">",
       {},
       true,
       {},
       {konvertierung},
       "readerdc",
       120},
      {"no Reader DC: Acrobat DC",
       true,
       kBrief,
       {office::kReaderDC},
       true,
       {},
       {konvertierung},
       "acrobatdc",
       120},
      {"no reader at all: where the PDF is",
       true,
       kBrief,
       {office::kReaderDC, office::kAcrobatDC},
       true,
       {"Der Adobe Reader DC ist nicht ordentlich installiert!", kGespeichert},
       {konvertierung},
       "",
       120},
      {"Writer missing", true, kBrief, {office::kWriter}, true, {kein_libreoffice}, {}, "", 0},
      {"the converter writes nothing: the PDF of the same second before is old",
       true,
       kBrief,
       {},
       false,
       {"Achtung: Die PDF-DAtei ist vermutlich von einem fr\x81heren Fall!"},
       {konvertierung},
       "",
       2100},
      {"without Ctrl: opened in Writer", false, kBrief, {}, false, {}, {{html_pfad()}}, "", 0},
      {"without Ctrl, Writer missing",
       false,
       kBrief,
       {office::kWriter},
       false,
       {kein_libreoffice},
       {},
       "",
       0},
  };
  bt::test::schreibe_bytes(html_pfad(), "");
  for (const auto& f : faelle) {
    rec_.vergiss();
    for (auto p : {office::kWriter, office::kReaderDC, office::kAcrobatDC})
      rec_.installiere(p, p == office::kWriter     ? "writer"
                          : p == office::kReaderDC ? "readerdc"
                                                   : "acrobatdc");
    for (auto p : f.fehlt) fs::remove(plat::files::host_pfad(p));
    // An older PDF from the same second, just before the start.
    bt::test::schreibe_bytes(pdf_pfad(), "%PDF-1.7 alt");
    ASSERT_TRUE(plat::files::setze_aenderungszeit(pdf_pfad(), uhr_.jetzt() - milliseconds(300)));
    uhr_.nach_schlaf = nullptr;
    if (f.konvertiert) konverter(milliseconds(1200));
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().halte(Taste::Ctrl, f.ctrl);
    const long vorher = uhr_.geschlafen_hundertstel();

    EXPECT_TRUE(HTML_Brief_1(f.text)) << f.was;
    EXPECT_EQ(meldungen(), f.meldungen) << f.was;
    EXPECT_EQ(uhr_.geschlafen_hundertstel() - vorher, f.geschlafen) << f.was;
    if (!f.leser.empty()) {
      EXPECT_EQ(rec_.warte(f.leser, 1), (std::vector<Args>{{"/N", pdf_pfad()}})) << f.was;
    }
    EXPECT_EQ(ruhig("writer"), f.writer) << f.was;
    for (const char* leser : {"readerdc", "acrobatdc"})
      if (f.leser != leser) {
        EXPECT_TRUE(rec_.aufrufe(leser).empty()) << f.was << ": " << leser;
      }
  }
}

// Writer or the viewer that starts but cannot do its job has told the user
// why (our launchers do); the letter adds no message of its own.
// The letter is noted only when the clerk has it before the eyes: a Writer or
// viewer that cannot do its job has said why itself, and a viewer's failure is
// followed by where the PDF is.
TEST_F(HtmlBriefTest, ALetterIsNotedOnlyWhenShown) {
  struct Fall {
    bool ctrl;
    bool programm_ok;  // Writer (plain Enter) or the viewer (Ctrl)
    bool notiz;
    std::vector<std::string> meldungen;
  };
  const std::vector<Fall> faelle = {
      {false, true, true, {}},
      {false, false, false, {}},
      {true, true, true, {}},
      {true, false, false, {kGespeichert}},
  };
  bt::test::schreibe_bytes(html_pfad(), "");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.ctrl ? "Ctrl" : "Enter") + (f.programm_ok ? ", shown" : ", failed"));
    rec_.vergiss();
    rec_.installiere(office::kWriter, "writer", f.ctrl || f.programm_ok ? "" : "exit 1");
    rec_.installiere(office::kReaderDC, "readerdc", f.programm_ok ? "" : "exit 1");
    bt::test::schreibe_bytes(pdf_pfad(), "%PDF-1.7 alt");
    ASSERT_TRUE(plat::files::setze_aenderungszeit(pdf_pfad(), uhr_.jetzt() - milliseconds(300)));
    uhr_.nach_schlaf = nullptr;
    if (f.ctrl) konverter(milliseconds(1200));
    fall_.setze_fall("notiz", Value(""));
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().halte(Taste::Ctrl, f.ctrl);
    EXPECT_TRUE(HTML_Brief_1(kBrief, {}, {}, {}, {}, {}, "Brief"));
    EXPECT_EQ(meldungen(), f.meldungen);
    EXPECT_EQ(rec_.warte(f.ctrl ? "readerdc" : "writer", 1).size(), 1u);
    EXPECT_EQ(plat::tables::tabelle(1)->lese("notiz").text().find("Brief: 11.12.2026") !=
                  std::string::npos,
              f.notiz);
  }
}

TEST_F(HtmlBriefTest, AConverterThatCannotStartIsSaidNeitherAwaitedNorShownNorNoted) {
  ::chmod(plat::files::host_pfad(office::kWriter).c_str(), 0644);
  fall_.benutzer().halte(Taste::Ctrl);
  bt::test::schreibe_bytes(html_pfad(), "");
  EXPECT_TRUE(HTML_Brief_1(kBrief, {}, {}, {}, {}, {}, "Brief"));
  EXPECT_EQ(uhr_.geschlafen_hundertstel(), 0);
  EXPECT_EQ(meldungen(), std::vector<std::string>{"LibreOffice ist nicht ordentlich installiert"});
  EXPECT_TRUE(ruhig("readerdc").empty());
  EXPECT_EQ(plat::tables::tabelle(1)->lese("notiz").text(), "");
}

TEST_F(HtmlBriefTest, ALetterOrPdfStillOpenElsewhereStopsBeforeAnythingIsWritten) {
  const std::string html_offen =
      "Es ist bereits ein HTML_Brief.html offen!\r\n"
      "Bitte OfficeWriter schlie\xE1"
      "en, dann nochmal versuchen!";
  const std::string pdf_offen =
      "Es ist bereits ein HTML_Brief.PDF offen!\r\n"
      "Bitte AdobeReader schlie\xE1"
      "en, dann nochmal versuchen!";
  struct Fall {
    const char* was;
    std::function<int()> belege;  // an fd to close afterwards, or -1
    std::string meldung;
  };
  const std::vector<Fall> faelle = {
      {"LibreOffice's lock file beside the letter",
       [&] {
         bt::test::schreibe_bytes(c_ + "/DERA/.~lock.HTML_Brief.html#", "x");
         return -1;
       },
       html_offen},
      {"a lock on the PDF",
       [&] {
         const int fd = ::open(pdf_pfad().c_str(), O_RDWR);
         struct flock l {};
         l.l_type = F_WRLCK;
         l.l_whence = SEEK_SET;
         EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &l), 0);
         return fd;
       },
       pdf_offen},
  };
  for (const auto& f : faelle) {
    bt::test::schreibe_bytes(html_pfad(), "der vorige Brief");
    bt::test::schreibe_bytes(pdf_pfad(), "%PDF");
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().halte(Taste::Ctrl);
    const int fd = f.belege();
    EXPECT_FALSE(HTML_Brief_1(kBrief, {}, {}, {}, {}, {}, "Brief")) << f.was;
    if (fd >= 0) ::close(fd);
    fs::remove(c_ + "/DERA/.~lock.HTML_Brief.html#");
    EXPECT_EQ(meldungen(), std::vector<std::string>{f.meldung}) << f.was;
    EXPECT_EQ(html(), "der vorige Brief") << f.was;
    EXPECT_EQ(plat::tables::tabelle(1)->lese("notiz").text(), "") << f.was;
  }
  EXPECT_TRUE(ruhig("writer").empty());
}

TEST_F(HtmlBriefTest, TheLetterIsNotedInTheCaseOnceADay) {
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(HTML_Brief_1(kBrief, {}, {}, {}, {}, {}, "Brief an Frau M\x81ller"));
  EXPECT_EQ(plat::tables::tabelle(1)->lese("notiz").text(),
            "\r\nBrief an Frau M\x81ller: 11.12.2026, Frau Erika Musterfrau, Lindenweg 3, 20095 "
            "Hamburg");
}

TEST_F(HtmlBriefTest, ACharacterWithoutPlaceInWindows1252IsRefused) {
  bt::test::schreibe_bytes(html_pfad(), "der vorige Brief");
  EXPECT_FALSE(HTML_Brief_1(kBrief + "\r\n\xC4\xC4\xC4"));  // box-drawing lines
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_NE(meldungen()[0].find("Der Brief enth\x84lt das Zeichen \"\xC4\""), std::string::npos)
      << meldungen()[0];
  EXPECT_EQ(html(), "der vorige Brief");
  EXPECT_TRUE(ruhig("writer").empty());
}

TEST_F(HtmlBriefTest, CalledByNameFromATemplate) {
  fall_.benutzer().halte(Taste::Ctrl);
  konverter(milliseconds(500));
  const Value r = plat::expr::auswerten("HTML_Brief_1('" + std::string(60, '=') +
                                        "', 'C:\\DERA\\kopf.png', , '12pt')");
  ASSERT_TRUE(r.ist_logisch());
  EXPECT_TRUE(r.logisch());
  EXPECT_NE(dokument().find("font-size: 12pt"), std::string::npos);
  EXPECT_EQ(rec_.warte("readerdc", 1).size(), 1u);
  EXPECT_TRUE(meldungen().empty());
}

}  // namespace
