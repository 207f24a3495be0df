// The note in the case record and the mail question follow only a document
// the clerk has seen. One table over the list window: the key held at the
// choice × the kind of document × what the launcher that should show it (or
// the converter, or the mail composer) does. The case is in real DBF tables,
// the programs are recording launchers at their paths in a temporary drive
// folder, and a virtual clock lets the converter answer without real waits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "docgen/drivers/inditext.h"
#include "docgen/office/aufrufe.h"
#include "docgen/office/pdf_warten.h"
#include "docgen/office/umwandlung.h"
#include "platform/files/dateizeit.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::process::VirtuelleUhr;
using plat::rt::Value;
using plat::ui::Taste;
using Aufruf = bt::test::Aufzeichnung::Aufruf;

// The conversions to PDF among a launcher's calls.
std::vector<Aufruf> pdf_umwandlungen(const std::vector<Aufruf>& aufrufe) {
  std::vector<Aufruf> r;
  for (const Aufruf& a : aufrufe)
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
      if (a[i] == "--convert-to" && a[i + 1].rfind("pdf", 0) == 0) r.push_back(a);
  return r;
}

// The clock of the runs. At each look for a PDF every conversion to PDF that
// the Writer launcher has recorded and that is not answered yet is answered:
// its PDF is written into the output folder at that virtual moment. A look
// before the launcher has recorded waits for it in real time. Without a
// recording (`rec` null) the converter writes nothing.
class KonverterUhr : public VirtuelleUhr {
 public:
  using VirtuelleUhr::VirtuelleUhr;
  void setze(const bt::test::Aufzeichnung* rec) {
    rec_ = rec;
    beantwortet_ = 0;
  }
  void schlafe(long hundertstel) override {
    VirtuelleUhr::schlafe(hundertstel);
    if (rec_ && hundertstel == docgen::office::kPdfBlick.count() / 10) antworte();
  }

 private:
  void antworte() {
    std::vector<Aufruf> pdfs = pdf_umwandlungen(rec_->aufrufe("writer"));
    for (int i = 0; i < 200 && pdfs.size() <= beantwortet_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      pdfs = pdf_umwandlungen(rec_->aufrufe("writer"));
    }
    for (; beantwortet_ < pdfs.size(); ++beantwortet_) {
      const Aufruf& a = pdfs[beantwortet_];
      const fs::path quelle = a.back();
      const fs::path ziel = fs::path(a[a.size() - 2]) / (quelle.stem().string() + ".pdf");
      bt::test::schreibe_bytes(ziel, "%PDF-1.7 neu");
      if (!plat::files::setze_aenderungszeit(ziel.string(), jetzt()))
        ADD_FAILURE() << "time of " << ziel;
    }
  }
  const bt::test::Aufzeichnung* rec_ = nullptr;
  std::size_t beantwortet_ = 0;
};

// The key held while choosing in the list window.
enum class Griff { Enter, Ctrl, Shift, CtrlShift, Alt };
// The kinds of document, by the line of the index that makes them.
enum class Art { Formular = 1, Brief, Text, Odt };
// What the launchers named in a row do: show (or send) the document, start
// and fail having said why (exit status 1), not be there at all, or stand at
// their path as a file that cannot be started. "konverter" names Writer's
// conversions: with Scheitert the PDF never comes.
enum class Ausgang { Gut, Scheitert, Fehlt, Unstartbar };

// Their names for the trace of a row.
const char* name(Griff g) {
  static const char* const namen[] = {"Enter", "Ctrl+Enter", "Shift+Enter", "Ctrl+Shift+Enter",
                                      "Alt+Enter"};
  return namen[static_cast<int>(g)];
}
const char* name(Art a) {
  static const char* const namen[] = {"", "form", "letter", "text form", "ODT"};
  return namen[static_cast<int>(a)];
}
const char* name(Ausgang a) {
  static const char* const namen[] = {"succeeds", "fails", "absent", "cannot start"};
  return namen[static_cast<int>(a)];
}

const char* const kIndex =
    "Antrag.txt,,Arial,11pt,0cm,0.49cm,Antrag gestellt,amt@stadt.example,Antrag\r\n"
    "Brief.txt,Kopf.png,Times New Roman,11pt,2cm 2cm 3cm 2.5cm,0,Brief an Angehörige,"
    "familie@example.org,Terminbestätigung\r\n"
    "Vollmacht.txt,,Courier New,11pt,2cm 2cm 2cm 2.5cm,0,Vollmacht erteilt,amt@stadt.example,"
    "Vollmacht\r\n"
    "Druck.odt,,,,,,Auftrag Druck,druck@example.org,Druckauftrag\r\n";
// The note each line writes, as far as its date (UTF-8).
const char* const kNotizen[] = {"", "Antrag gestellt: 11.12.2026",
                                "Brief an Angehörige: 11.12.2026", "Vollmacht erteilt: 11.12.2026",
                                "Auftrag Druck: 11.12.2026"};

// The PDFs as the office knows them.
std::string akten_pdf(const char* form) {
  return std::string("C:\\Daten\\Scans\\Dokumente\\004711\\") + form + "\\" + form +
         "_004711_11.12.2026.pdf";
}
const std::string kPdfAntrag = akten_pdf("Antrag");
const std::string kPdfBrief = akten_pdf("Brief");
const std::string kPdfDruck = akten_pdf("Druck");
const std::string kPdfDera = "C:\\DERA\\HTML_Brief.pdf";

// The messages of the rows.
std::string gespeichert(const std::string& pdf) { return office::pdf_gespeichert(pdf); }
const std::string kKeinLo = office::kKeinLibreOffice;
const std::string kKeinAdobe = "Der Adobe Reader DC ist nicht ordentlich installiert!";
const std::string kZuSpaet =
    plat::text::cp850("Achtung: Die PDF-DAtei ist vermutlich von einem früheren Fall!");
const std::string kKeinMail =
    "Das Mailprogramm C:\\Daten\\ThunderbirdPortable\\ThunderbirdPortable.exe ist nicht "
    "ordentlich installiert!";

struct Fall {
  Griff griff;
  Art art;
  Ausgang ausgang;
  std::vector<std::string> programme;  // whom the outcome concerns; none with Gut
  // What must happen: the launcher that got the document ("writer", "draw",
  // "leser" or none), the mail question, the note, the messages.
  std::string zeigt;
  bool frage;
  bool notiz;
  std::vector<std::string> meldungen;
};

class NotizRegel : public ::testing::Test {
 protected:
  NotizRegel() {
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    fs::create_directories(host("Daten/F"));
    fs::create_directories(host("DERA"));
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    fall_.setze_variable("cBU5", Value("Bestattungshaus Sonnenschein"));
    fall_.setze_variable("cBU6", Value("0221 / 94 38 27-0"));
    fall_.setze_variable("cComCom", Value("C:\\WINDOWS\\system32\\cmd.exe"));
    fall_.setze_variable("cFormName", Value(""));
    datei("inditextF.txt", kIndex);
    datei("Antrag.txt", "$(TRIM(1->name),820,215,1070) ");
    // More than 50 characters: the letter takes a shorter text for a file name.
    datei("Brief.txt",
          "Sehr geehrte Frau $(TRIM(1->ansp_name)) und Familie, wir bestätigen den Termin.");
    datei("Vollmacht.txt",
          "Hiermit bevollmächtige ich das Bestattungshaus, für $(TRIM(1->name)) alles zu regeln.");
    datei("Kopf.png", "PNG");
    datei("Druck.odt", "PK odt");
    // The letter's file exists: it is rewritten in place, without a pause.
    bt::test::schreibe_bytes(host("DERA/HTML_Brief.html"), "");
  }
  ~NotizRegel() override { plat::files::vergiss_laufwerke(); }

  std::string host(const std::string& relativ) const { return laufwerk_ / relativ; }
  // A file of the document folder, given as UTF-8 and written in Windows-1252.
  void datei(const std::string& name, const std::string& utf8) {
    bt::test::schreibe_bytes(host("Daten/F/" + name), plat::text::utf8_to_cp1252(utf8));
  }

  // The launchers of a row: all there and working, then the row's outcome
  // for the programs it names.
  void installiere(bt::test::Aufzeichnung& rec, const Fall& f) {
    const std::pair<const char*, std::string> programme[] = {
        {"writer", std::string(office::kWriter)},
        {"draw", std::string(office::kDraw)},
        {"leser", std::string(office::kReaderDC)},
        {"mail", "C:\\Daten\\ThunderbirdPortable\\ThunderbirdPortable.exe"}};
    rec.installiere_im_pfad("xdg-open");  // the text editor of Alt
    for (const auto& [name, pfad] : programme) {
      const bool betroffen =
          std::find(f.programme.begin(), f.programme.end(), name) != f.programme.end();
      rec.installiere(pfad, name, betroffen && f.ausgang == Ausgang::Scheitert ? "exit 1" : "");
      const fs::path datei = plat::files::host_pfad(pfad);
      if (betroffen && f.ausgang == Ausgang::Fehlt) fs::remove(datei);
      if (betroffen && f.ausgang == Ausgang::Unstartbar) ::chmod(datei.c_str(), 0644);
    }
    const bool ohne_pdf =
        std::find(f.programme.begin(), f.programme.end(), "konverter") != f.programme.end();
    uhr_.setze(ohne_pdf ? nullptr : &rec);
  }

  // The launchers among Writer, Draw and the reader that were handed the
  // document made for the case (the case folder's files, the letter's), not
  // a conversion and not a template to edit.
  std::set<std::string> gezeigt_von(const bt::test::Aufzeichnung& rec) const {
    std::set<std::string> r;
    for (const char* name : {"writer", "draw", "leser"})
      for (const Aufruf& a : rec.aufrufe(name)) {
        if (a.empty() || a.front() == "--headless") continue;
        const std::string& datei = a.back();
        if (datei.rfind(host("Daten/Scans/"), 0) == 0 ||
            datei.rfind(host("DERA/HTML_Brief"), 0) == 0)
          r.insert(name);
      }
    return r;
  }

  test::TestFall fall_;
  KonverterUhr uhr_{VirtuelleUhr::lokal(2026, 12, 11, 9, 30, 15)};
  plat::process::UhrWechsel wechsel_{uhr_};
  bt::test::TempOrdner laufwerk_;
};

TEST_F(NotizRegel, NoteAndMailQuestionFollowOnlyAShownDocument) {
  using enum Griff;
  using enum Art;
  using enum Ausgang;
  const std::vector<Fall> faelle = {
      // A positioned form with input fields: a fillable PDF, shown by the
      // reader (with Ctrl: the HTML in Draw); with Shift a letter of it, which
      // has input fields and so goes to PDF too.
      {Enter, Formular, Gut, {}, "leser", true, true, {}},
      {Enter, Formular, Scheitert, {"leser"}, "leser", false, false, {gespeichert(kPdfAntrag)}},
      {Enter, Formular, Fehlt, {"leser"}, "", false, false, {kKeinAdobe, gespeichert(kPdfAntrag)}},
      {Enter, Formular, Fehlt, {"writer"}, "", false, false, {kKeinLo}},
      {Enter, Formular, Unstartbar, {"writer"}, "", false, false, {kKeinLo}},
      {Enter, Formular, Scheitert, {"konverter"}, "", false, false, {kZuSpaet}},
      {Enter, Formular, Scheitert, {"mail"}, "leser", true, false, {}},
      {Enter, Formular, Fehlt, {"mail"}, "leser", true, false, {kKeinMail}},
      {Ctrl, Formular, Gut, {}, "draw", true, true, {}},
      {Ctrl, Formular, Scheitert, {"draw"}, "draw", false, false, {gespeichert(kPdfAntrag)}},
      {Ctrl, Formular, Fehlt, {"draw"}, "leser", true, true, {}},
      {Ctrl,
       Formular,
       Fehlt,
       {"draw", "leser"},
       "",
       false,
       false,
       {kKeinAdobe, gespeichert(kPdfAntrag)}},
      {Shift, Formular, Gut, {}, "leser", false, true, {}},
      {Shift, Formular, Scheitert, {"leser"}, "leser", false, false, {gespeichert(kPdfDera)}},
      {Shift, Formular, Fehlt, {"leser"}, "", false, false, {kKeinAdobe, gespeichert(kPdfDera)}},
      {Shift, Formular, Scheitert, {"konverter"}, "", false, false, {kZuSpaet}},
      {CtrlShift, Formular, Gut, {}, "leser", false, true, {}},
      // Alt makes no document of any kind: the index and the template open
      // for editing, whatever the programs that would show one do.
      {Alt, Formular, Gut, {}, "", false, false, {}},
      {Alt, Formular, Scheitert, {"leser", "writer"}, "", false, false, {}},

      // The letter's template is running text over a letterhead: without
      // Shift a text form (Writer, waited for; with Ctrl a PDF and Draw),
      // with Shift the letter (Writer; with Ctrl its PDF in the reader).
      {Enter, Brief, Gut, {}, "writer", true, true, {}},
      {Enter, Brief, Scheitert, {"writer"}, "writer", false, false, {}},
      {Enter, Brief, Fehlt, {"writer"}, "", false, false, {kKeinLo}},
      {Enter, Brief, Scheitert, {"mail"}, "writer", true, false, {}},
      {Ctrl, Brief, Gut, {}, "draw", true, true, {}},
      {Ctrl, Brief, Scheitert, {"draw"}, "draw", false, false, {gespeichert(kPdfBrief)}},
      {Shift, Brief, Gut, {}, "writer", false, true, {}},
      {Shift, Brief, Scheitert, {"writer"}, "writer", false, false, {}},
      {Shift, Brief, Fehlt, {"writer"}, "", false, false, {kKeinLo}},
      {CtrlShift, Brief, Gut, {}, "leser", false, true, {}},
      {CtrlShift, Brief, Scheitert, {"leser"}, "leser", false, false, {gespeichert(kPdfDera)}},
      {CtrlShift, Brief, Fehlt, {"leser"}, "", false, false, {kKeinAdobe, gespeichert(kPdfDera)}},
      {CtrlShift, Brief, Scheitert, {"konverter"}, "", false, false, {kZuSpaet}},
      {CtrlShift, Brief, Unstartbar, {"writer"}, "", false, false, {kKeinLo}},
      {Alt, Brief, Gut, {}, "", false, false, {}},
      {Alt, Brief, Scheitert, {"writer"}, "", false, false, {}},

      // A text form without background: the same ways as the letter's.
      {Enter, Text, Gut, {}, "writer", true, true, {}},
      {Enter, Text, Scheitert, {"writer"}, "writer", false, false, {}},
      {Ctrl, Text, Gut, {}, "draw", true, true, {}},
      {Ctrl, Text, Scheitert, {"konverter"}, "", false, false, {kZuSpaet}},
      {Shift, Text, Gut, {}, "writer", false, true, {}},
      {Shift, Text, Scheitert, {"writer"}, "writer", false, false, {}},
      {Alt, Text, Gut, {}, "", false, false, {}},

      // An ODT template: its copy opens in Writer (with Ctrl: its PDF in the
      // reader, no Draw); Shift does nothing for it; with Alt the template
      // itself opens in Writer for editing.
      {Enter, Odt, Gut, {}, "writer", true, true, {}},
      {Enter, Odt, Scheitert, {"writer"}, "writer", false, false, {}},
      {Enter, Odt, Fehlt, {"writer"}, "", false, false, {kKeinLo}},
      {Enter, Odt, Scheitert, {"mail"}, "writer", true, false, {}},
      {Ctrl, Odt, Gut, {}, "leser", true, true, {}},
      {Ctrl, Odt, Scheitert, {"leser"}, "leser", false, false, {gespeichert(kPdfDruck)}},
      {Ctrl, Odt, Fehlt, {"leser"}, "", false, false, {kKeinAdobe, gespeichert(kPdfDruck)}},
      {Ctrl, Odt, Scheitert, {"konverter"}, "", false, false, {kZuSpaet}},
      {Shift, Odt, Gut, {}, "writer", true, true, {}},
      {Shift, Odt, Scheitert, {"writer"}, "writer", false, false, {}},
      {CtrlShift, Odt, Gut, {}, "leser", true, true, {}},
      {Alt, Odt, Gut, {}, "", false, false, {}},
      {Alt, Odt, Scheitert, {"writer"}, "", false, false, {}},
  };

  int zeile = 0;
  for (const Fall& f : faelle) {
    std::string programme;
    for (const std::string& p : f.programme) programme += " " + p;
    SCOPED_TRACE(std::string(name(f.griff)) + " on the " + name(f.art) + "," + programme + " " +
                 name(f.ausgang));
    fs::remove_all(host("Daten/Scans"));
    fall_.setze_fall("notiz", Value(""));
    // A moment passes between two runs: the letter's PDF of the run before is old.
    uhr_.vor(std::chrono::seconds(1));
    bt::test::Aufzeichnung rec(laufwerk_ / ("aufrufe" + std::to_string(++zeile)));
    installiere(rec, f);
    // The clerk: chooses the line with the row's key held, and says Yes to
    // the mail question should it come.
    plat::ui::SkriptBenutzer sachbearbeiter;
    plat::ui::BenutzerWechsel am_platz(sachbearbeiter);
    sachbearbeiter.waehle(static_cast<int>(f.art));
    sachbearbeiter.halte(Taste::Ctrl, f.griff == Ctrl || f.griff == CtrlShift);
    sachbearbeiter.halte(Taste::Shift, f.griff == Shift || f.griff == CtrlShift);
    sachbearbeiter.halte(Taste::Alt, f.griff == Alt);
    sachbearbeiter.antworte(true);

    EXPECT_EQ(Inditext_1(nullptr, Value("F\\")), f.griff != Alt);

    const Value notiz = plat::tables::tabelle(1)->lese("notiz");
    const std::string soll = plat::text::cp850(kNotizen[static_cast<int>(f.art)]);
    EXPECT_EQ(notiz.text().find(soll) != std::string::npos, f.notiz) << notiz.text();
    int fragen = 0;
    for (const auto& e : sachbearbeiter.protokoll()) fragen += e.art == "frage";
    EXPECT_EQ(fragen, f.frage ? 1 : 0);
    EXPECT_EQ(sachbearbeiter.meldungen(), f.meldungen);
    EXPECT_EQ(gezeigt_von(rec),
              f.zeigt.empty() ? std::set<std::string>{} : std::set<std::string>{f.zeigt});
    // Nothing is mailed without the question.
    if (!f.frage) {
      EXPECT_TRUE(rec.aufrufe("mail").empty());
    }
    uhr_.setze(nullptr);  // the row's recording ends here
  }
}

}  // namespace
}  // namespace docgen
