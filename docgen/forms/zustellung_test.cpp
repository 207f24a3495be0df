// The delivery of the three form generators, branch by branch of their
// variant columns, with recording launchers at the programs' paths in a
// temporary drive folder and a virtual clock under which a simulated
// converter writes the PDF once the Writer launcher has recorded the call.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/office/aufrufe.h"
#include "platform/files/dateizeit.h"
#include "platform/files/pfad.h"
#include "platform/tables/arbeitsbereiche.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"
#include "testing/programme/wandler_uhr.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using plat::process::Uhr;
using plat::process::VirtuelleUhr;
using plat::rt::Value;
using plat::ui::Taste;
using Args = std::vector<std::string>;

// The programs a case may install, by the names their records go under.
const std::map<std::string, std::string_view> kProgramme = {
    {"writer", office::kWriter},
    {"draw", office::kDraw},
    {"acrobat7", office::kAcrobat7},
    {"readerdc", office::kReaderDC},
    {"acrobatdc", office::kAcrobatDC},
    {"acrobat11", office::kAcrobat11},
    {"edge", office::kEdge},
    {"mail", "C:\\Daten\\ThunderbirdPortable\\ThunderbirdPortable.exe"},
    {"betrachter", "C:\\Programme\\Betrachter\\zeige.exe"}};

const std::string kFelder =
    "<div><INPUT TYPE=TEXT NAME=\"Textfeld1\" value=\"Sch\x84"
    "fer\" /></div>";
const std::string kText = "Sehr geehrte Damen und Herren,\r\nZeile zwei";

enum class Form { Html1, Html01, Odt };

struct Fall {
  const char* was;
  Form form;
  std::string body;
  std::vector<Taste> tasten;
  std::vector<std::string> programme;
  int pdf_antworten;  // how many PDF conversions the converter answers
  bool altes_pdf;     // a PDF of the same name exists from an earlier run
  std::string viewerliste;
  std::vector<bool> antworten;
  // What must happen: the calls per program ({ordner}, {dok}, {pdf} stand for
  // the host paths), the messages, the questions, the result, the note.
  std::map<std::string, std::vector<Args>> aufrufe;
  std::vector<std::string> meldungen;
  int fragen;
  bool ergebnis;
  bool notiz;
};

const std::string kFelderPdf =
    "pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}";
const std::string kAlleSeiten =
    "pdf:writer_pdf_Export:{\"PageRange\":{\"type\":\"string\",\"value\":\"1-\"}}";
const Args kWandleFelder = {"--headless", "--convert-to", kFelderPdf,
                            "--outdir",   "{ordner}",     "{dok}"};
const Args kWandleSchlicht = {"--headless", "--convert-to", "pdf:writer_pdf_Export",
                              "--outdir",   "{ordner}",     "{dok}"};
const Args kWandleAlle = {"--headless", "--convert-to", kAlleSeiten,
                          "--outdir",   "{ordner}",     "{dok}"};
const Args kWandleOdt = {"--headless", "--convert-to", "odt", "--outdir", "{ordner}", "{dok}"};
// Of the three fixed test pages only the second exists in these cases.
const Args kTestseite = {"--headless", "--convert-to", "odt",
                         "--outdir",   "{ordner}",     "{testseite}"};
const std::string kDeraZeit = "Achtung: Die PDF-DAtei ist vermutlich von einem fr\x81heren Fall!";
const std::string kDatumZeit = "Achtung: Die PDF-Datei ist vermutlich von einem fr\x81heren Fall!";
const std::string kKeinAdobe = "Der Adobe Reader DC ist nicht ordentlich installiert!";
// Where the PDF of HTML_Form_1 is, after no program could show it.
const std::string kGespeichert =
    "Die PDF-Datei ist gespeichert: "
    "C:\\Daten\\Scans\\Dokumente\\004711\\Antrag\\Antrag_004711_11.12.2026.pdf\r\n"
    "Sie k\x94nnen sie dort \x94"
    "ffnen oder ausdrucken, sobald ein PDF-Programm eingerichtet ist.";
const std::string kAlle[] = {"writer",    "draw",      "acrobat7", "readerdc",
                             "acrobatdc", "acrobat11", "edge",     "mail"};

class Zustellung : public ::testing::Test {
 protected:
  Zustellung() {
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', c_);
    fs::create_directories(c_ + "/Daten/F");
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    fall_.setze_variable("cBuero", Value("Bestattungshaus Sonnenschein"));
    bt::test::schreibe_bytes(c_ + "/Daten/F/Body.txt",
                             "Guten Tag,\r\nanbei der Antrag f\xFCr $(TRIM(1->name)) .");
    bt::test::schreibe_bytes(c_ + "/Daten/F/Sterbefall.odt", "ODT-Vorlage");
  }
  ~Zustellung() override { plat::files::vergiss_laufwerke(); }

  std::string ordner(Form f) const {
    return c_ + "/Daten/Scans/Dokumente/004711/" + (f == Form::Odt ? "Sterbefall" : "Antrag");
  }
  std::string dok(Form f) const {
    return ordner(f) + (f == Form::Odt ? "/Sterbefall_004711_11.12.2026.odt"
                                       : "/Antrag_004711_11.12.2026.html");
  }
  std::string pdf(Form f) const {
    return ordner(f) +
           (f == Form::Odt ? "/Sterbefall_004711_11.12.2026.pdf" : "/Antrag_004711_11.12.2026.pdf");
  }

  // The converter: answers `n` PDF conversions, each once the Writer launcher
  // has recorded it, by writing the PDF at that virtual moment.
  void konverter(Form f, int n) {
    auto beantwortet = std::make_shared<int>(0);
    uhr_.nach_schlaf = [this, f, n, beantwortet](Uhr::Zeitpunkt jetzt) {
      if (*beantwortet >= n) return;
      for (int i = 0; i < 200 && pdf_aufrufe() <= *beantwortet; ++i)
        std::this_thread::sleep_for(milliseconds(50));
      if (pdf_aufrufe() <= *beantwortet) return;
      bt::test::schreibe_bytes(pdf(f), "%PDF-1.7 neu " + std::to_string(*beantwortet));
      ASSERT_TRUE(plat::files::setze_aenderungszeit(pdf(f), jetzt));
      ++*beantwortet;
    };
  }
  int pdf_aufrufe() const {
    int n = 0;
    for (const Args& a : rec_.aufrufe("writer"))
      for (std::size_t i = 0; i + 1 < a.size(); ++i)
        if (a[i] == "--convert-to" && a[i + 1].rfind("pdf", 0) == 0) ++n;
    return n;
  }

  bool rufe(Form f, const std::string& body) {
    const Value nichts;
    const Value adr("amt@stadt.example"), betr("Antrag"), notiz("Antrag gestellt");
    switch (f) {
      case Form::Html1:
        return HTML_Form_1(Value(body), Value("F\\Seite1.png"), nichts, nichts, nichts, nichts,
                           notiz, nichts, Value("F\\Antrag.txt"), adr, betr);
      case Form::Html01:
        return HTML_Form_01(Value(body), Value("F\\Seite1.png"), nichts, nichts, nichts, nichts,
                            notiz, nichts, Value("F\\Antrag.txt"), adr, betr);
      case Form::Odt:
        break;
    }
    return ODT_Form_1(Value(""), Value("F\\Seite1.png"), nichts, nichts, nichts, nichts, notiz,
                      Value(" "), Value("F\\Sterbefall.odt"), adr, betr);
  }

  std::string notiz() const {
    const Value v = plat::tables::tabelle(1)->lese("notiz");
    return v.ist_text() ? v.text() : "";
  }

  test::TestFall fall_;
  bt::test::WandlerUhr uhr_{VirtuelleUhr::lokal(2026, 12, 11, 9, 30, 15) + milliseconds(400)};
  plat::process::UhrWechsel wechsel_{uhr_};
  bt::test::TempOrdner laufwerk_;
  const std::string c_ = laufwerk_ / "c";
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
};

TEST_F(Zustellung, EveryBranchOfTheThreeVariantColumns) {
  const std::string mail_felder =
      "to='amt@stadt.example',subject='Antrag',body='Guten Tag,\r\nanbei der Antrag f\xC3\xBCr "
      "Musterfrau .',attachment='{pdf}'";
  const std::vector<std::string> alle(std::begin(kAlle), std::end(kAlle));
  const std::vector<Fall> faelle = {
      // HTML_Form_1
      {"text form without Ctrl goes to Writer, which is waited for",
       Form::Html1,
       kText,
       {},
       alle,
       0,
       false,
       "",
       {false},
       {{"writer", {{"{dok}"}}}},
       {},
       1,
       true,
       false},
      {"fill-in form: fields PDF, ODT, the test page that exists, Reader DC, mail",
       Form::Html1,
       kFelder,
       {},
       alle,
       1,
       false,
       "",
       {true},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}},
        {"readerdc", {{"{pdf}"}}},
        {"mail", {{"-compose", mail_felder}}}},
       {},
       1,
       true,
       true},
      {"text form with Ctrl: Draw shows the HTML, a plain PDF is made before the mail",
       Form::Html1,
       kText,
       {Taste::Ctrl},
       alle,
       2,
       false,
       "",
       {true},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite, kWandleSchlicht}},
        {"draw", {{"{dok}"}}},
        {"mail", {{"-compose", mail_felder}}}},
       {},
       1,
       true,
       true},
      {"Alt selects Acrobat 7",
       Form::Html1,
       kFelder,
       {Taste::Alt},
       alle,
       1,
       false,
       "",
       {false},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}, {"acrobat7", {{"{pdf}"}}}},
       {},
       1,
       true,
       false},
      {"Acrobat 11 ends the Adobe chain",
       Form::Html1,
       kFelder,
       {},
       {"writer", "acrobat11", "edge", "mail"},
       1,
       false,
       "",
       {false},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}, {"acrobat11", {{"{pdf}"}}}},
       {},
       1,
       true,
       false},
      {"no Adobe program at all: where the PDF is, no mail question",
       Form::Html1,
       kFelder,
       {},
       {"writer", "edge", "mail"},
       1,
       false,
       "",
       {},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}},
       {kKeinAdobe, kGespeichert},
       0,
       true,
       false},
      {"an old PDF that is not rewritten within 21 s, without a viewer list: not offered",
       Form::Html1,
       kFelder,
       {},
       alle,
       0,
       true,
       "",
       {},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}},
       {kDeraZeit},
       0,
       true,
       false},
      {"the same with a viewer list ends the run: no mail, no note",
       Form::Html1,
       kFelder,
       {},
       alle,
       0,
       true,
       "C:\\Programme\\Betrachter\\zeige.exe\r\n",
       {},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}},
       {kDatumZeit},
       0,
       false,
       false},
      {"the viewer list's first existing program shows the PDF; Adobe is not tried",
       Form::Html1,
       kFelder,
       {},
       {"writer", "readerdc", "mail", "betrachter"},
       1,
       false,
       "C:\\Programme\\Fehlt\\fehlt.exe  \r\n\r\nC:\\Programme\\Betrachter\\zeige.exe\r\n",
       {false},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}, {"betrachter", {{"{pdf}"}}}},
       {},
       1,
       true,
       false},
      {"no program of the viewer list exists: where the PDF is, no mail question",
       Form::Html1,
       kFelder,
       {},
       {"writer", "readerdc"},
       1,
       false,
       "C:\\Programme\\Fehlt\\fehlt.exe\r\n",
       {},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}},
       {"Das PDF-Programm ist nicht ordentlich installiert!", kGespeichert},
       0,
       true,
       false},
      {"Writer missing: no PDF, no mail question",
       Form::Html1,
       kFelder,
       {},
       {"readerdc", "mail"},
       0,
       false,
       "",
       {},
       {},
       {"LibreOffice ist nicht ordentlich installiert"},
       0,
       true,
       false},
      // Programs that start but cannot do their job ("!": the launcher ends
      // with a failing status, having said why): nothing follows as if the
      // clerk had seen the document, nothing is noted as sent.
      {"a viewer that cannot show the PDF: where it is, no mail question, no note",
       Form::Html1,
       kFelder,
       {},
       {"writer", "readerdc!", "mail"},
       1,
       false,
       "",
       {},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}, {"readerdc", {{"{pdf}"}}}},
       {kGespeichert},
       0,
       true,
       false},
      {"Writer that cannot open the text form: no mail question",
       Form::Html1,
       kText,
       {},
       {"writer!", "readerdc", "mail"},
       0,
       false,
       "",
       {},
       {{"writer", {{"{dok}"}}}},
       {},
       0,
       true,
       false},
      {"Writer missing for the text form: said, no mail question",
       Form::Html1,
       kText,
       {},
       {"readerdc", "mail"},
       0,
       false,
       "",
       {},
       {},
       {"LibreOffice ist nicht ordentlich installiert"},
       0,
       true,
       false},
      {"Yes, and the mail program cannot open the mail: not noted",
       Form::Html1,
       kFelder,
       {},
       {"writer", "readerdc", "mail!"},
       1,
       false,
       "",
       {true},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}},
        {"readerdc", {{"{pdf}"}}},
        {"mail", {{"-compose", mail_felder}}}},
       {},
       1,
       true,
       false},
      {"Yes, and no mail program at its path: said, not noted",
       Form::Html1,
       kFelder,
       {},
       {"writer", "readerdc"},
       1,
       false,
       "",
       {true},
       {{"writer", {kWandleFelder, kWandleOdt, kTestseite}}, {"readerdc", {{"{pdf}"}}}},
       {"Das Mailprogramm C:\\Daten\\ThunderbirdPortable\\ThunderbirdPortable.exe ist nicht "
        "ordentlich installiert!"},
       1,
       true,
       false},
      {"a converter that cannot be started: said, no wait, no viewer, no mail question",
       Form::Html1,
       kFelder,
       {},
       {"writer-kaputt", "readerdc", "mail"},
       0,
       true,
       "",
       {},
       {},
       {"LibreOffice ist nicht ordentlich installiert"},
       0,
       true,
       false},
      // HTML_Form_01
      {"variant 01: plain PDF only, Shift selects Acrobat 7, No ends without a note",
       Form::Html01,
       kFelder,
       {Taste::Shift, Taste::Alt},
       alle,
       1,
       false,
       "",
       {false},
       {{"writer", {kWandleSchlicht}}, {"acrobat7", {{"{pdf}"}}}},
       {},
       1,
       true,
       false},
      {"variant 01: Edge ends the Adobe chain",
       Form::Html01,
       kFelder,
       {},
       {"writer", "edge", "mail"},
       1,
       false,
       "",
       {false},
       {{"writer", {kWandleSchlicht}}, {"edge", {{"{pdf}"}}}},
       {},
       1,
       true,
       false},
      {"variant 01: its own timed-out message, no mail question",
       Form::Html01,
       kFelder,
       {},
       alle,
       0,
       true,
       "",
       {},
       {{"writer", {kWandleSchlicht}}},
       {kDatumZeit},
       0,
       true,
       false},
      {"variant 01: a text holding INPUT is mailed without a new PDF",
       Form::Html01,
       "Das Input-Feld bleibt leer",
       {Taste::Ctrl},
       alle,
       1,
       false,
       "",
       {true},
       {{"writer", {kWandleSchlicht}},
        {"draw", {{"{dok}"}}},
        {"mail", {{"-compose", mail_felder}}}},
       {},
       1,
       true,
       true},
      // ODT_Form_1
      {"ODT without Ctrl: Writer without waiting, the saved copy converted for the mail",
       Form::Odt,
       "",
       {},
       alle,
       1,
       false,
       "",
       {true},
       {{"writer", {{"{dok}"}, kWandleSchlicht}}, {"mail", {{"-compose", mail_felder}}}},
       {},
       1,
       true,
       true},
      {"ODT with Ctrl: all pages, no Draw, no viewer list, Alt selects Acrobat 7",
       Form::Odt,
       "",
       {Taste::Ctrl, Taste::Alt},
       alle,
       1,
       false,
       "C:\\Programme\\Betrachter\\zeige.exe\r\n",
       {false},
       {{"writer", {kWandleAlle}}, {"acrobat7", {{"{pdf}"}}}},
       {},
       1,
       true,
       false},
  };

  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    fs::remove_all(c_ + "/Daten/Scans");
    fs::remove_all(c_ + "/Program Files");
    fs::remove_all(c_ + "/Program Files (x86)");
    fs::remove_all(c_ + "/Programme");
    fs::remove_all(c_ + "/CS2");
    fs::remove_all(c_ + "/Daten/ThunderbirdPortable");
    fs::remove(c_ + "/Daten/PdfProgLinks.txt");
    fs::create_directories(c_ + "/Users/Buero/Documents");
    bt::test::schreibe_bytes(c_ + "/Users/Buero/Documents/Text_Rahmen2.html", "<HTML></HTML>");
    rec_.vergiss();
    fall_.setze_fall("notiz", Value(""));
    for (const std::string& p : f.programme) {
      if (p == "writer-kaputt") {
        // A file at Writer's path that cannot be run.
        const std::string w = plat::files::host_pfad(office::kWriter).string();
        fs::create_directories(fs::path(w).parent_path());
        bt::test::schreibe_bytes(w, "kein Programm");
        fs::permissions(w, fs::perms::owner_read | fs::perms::owner_write);
      } else if (p.back() == '!') {
        const std::string name = p.substr(0, p.size() - 1);
        rec_.installiere(kProgramme.at(name), name, "exit 1");
      } else {
        rec_.installiere(kProgramme.at(p), p);
      }
    }
    if (!f.viewerliste.empty())
      bt::test::schreibe_bytes(c_ + "/Daten/PdfProgLinks.txt", f.viewerliste);
    if (f.altes_pdf) {
      fs::create_directories(ordner(f.form));
      bt::test::schreibe_bytes(pdf(f.form), "%PDF alt");
      ASSERT_TRUE(
          plat::files::setze_aenderungszeit(pdf(f.form), VirtuelleUhr::lokal(2026, 12, 10, 16)));
    }
    fall_.benutzer().leere_protokoll();
    for (Taste t : {Taste::Shift, Taste::Ctrl, Taste::Alt}) fall_.benutzer().halte(t, false);
    for (Taste t : f.tasten) fall_.benutzer().halte(t);
    for (bool a : f.antworten) fall_.benutzer().antworte(a);
    konverter(f.form, f.pdf_antworten);
    const long geschlafen = uhr_.geschlafen_hundertstel();

    EXPECT_EQ(rufe(f.form, f.body), f.ergebnis);
    uhr_.nach_schlaf = nullptr;

    const auto ersetze = [&](Args a) {
      for (std::string& s : a) {
        for (const auto& [marke, wert] :
             {std::pair<std::string, std::string>{"{ordner}", ordner(f.form)},
              {"{dok}", dok(f.form)},
              {"{pdf}", pdf(f.form)},
              {"{testseite}", c_ + "/Users/Buero/Documents/Text_Rahmen2.html"}})
          for (std::size_t p; (p = s.find(marke)) != std::string::npos;)
            s.replace(p, marke.size(), wert);
      }
      return a;
    };
    // Programs started without waiting record a moment later.
    std::this_thread::sleep_for(milliseconds(150));
    for (std::string p : f.programme) {
      if (p.back() == '!') p.pop_back();
      if (!kProgramme.count(p)) continue;
      std::vector<Args> soll;
      if (auto it = f.aufrufe.find(p); it != f.aufrufe.end())
        for (const Args& a : it->second) soll.push_back(ersetze(a));
      auto ist = soll.empty() ? rec_.aufrufe(p) : rec_.warte(p, soll.size());
      if (p == "writer") {
        // The conversions started one after the other may record in any order.
        std::sort(ist.begin(), ist.end());
        std::sort(soll.begin(), soll.end());
      }
      EXPECT_EQ(ist, soll) << p;
    }
    EXPECT_EQ(fall_.benutzer().meldungen(), f.meldungen);
    int fragen = 0;
    for (const auto& e : fall_.benutzer().protokoll()) fragen += e.art == "frage";
    EXPECT_EQ(fragen, f.fragen);
    EXPECT_EQ(notiz().find("Antrag gestellt: 11.12.2026") != std::string::npos, f.notiz);
    // The waits keep their bounds: 21 s with an old PDF, 10.5 s without.
    const long gewartet = uhr_.geschlafen_hundertstel() - geschlafen;
    if (f.altes_pdf && f.pdf_antworten == 0 && f.aufrufe.count("writer"))
      EXPECT_EQ(gewartet, 2100);
    else if (f.pdf_antworten == 0)
      EXPECT_EQ(gewartet, 0);
    else
      EXPECT_LT(gewartet, 1050);
  }
}

}  // namespace
}  // namespace docgen
