// Every outside-program call of the generator, as the program at its path
// receives it (recording launchers in a temporary drive folder).
#include "docgen/office/aufrufe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/pfad.h"
#include "platform/process/mail_aufruf.h"
#include "platform/process/programm.h"
#include "platform/runtime/variablen.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/startaufzeichnung.h"

namespace {

namespace fs = std::filesystem;
using namespace docgen;
using Args = std::vector<std::string>;
using plat::rt::Value;

// Maps drive C to a temporary folder and puts a recording launcher at each fixed program path, so
// each start writes down the arguments the program receives instead of running it.
class OfficeAufrufeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Forgets any drive mappings left by an earlier test before C is mapped again.
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', c_);
    // The folders must exist on the mapped drive: the conversions name them as output folders, and
    // the MD call creates a subfolder inside one.
    fs::create_directories(c_ + "/Daten/Scans/Dokumente/004711/Sterbefallanzeige");
    fs::create_directories(c_ + "/DERA");
    // The run variables that the &name marks in the argument texts refer to; cDatver ends in a
    // backslash because mail_programm appends to it directly.
    rahmen_.erzeuge("cDatver", Value("C:\\Daten\\"));
    rahmen_.erzeuge("cAuftrOrdner",
                    Value("C:\\Daten\\Scans\\Dokumente\\004711\\Sterbefallanzeige"));
    rahmen_.erzeuge("cFilehtml", Value("C:\\Daten\\Scans\\Dokumente\\004711\\Sterbefallanzeige\\"
                                       "Sterbefallanzeige_004711_11.12.2026.html"));
    rahmen_.erzeuge("cFileODT", Value("C:\\Daten\\Scans\\Dokumente\\004711\\Sterbefallanzeige\\"
                                      "Sterbefallanzeige_004711_11.12.2026.odt"));
    rahmen_.erzeuge("cFilepdf", Value("C:\\Daten\\Scans\\Dokumente\\004711\\Sterbefallanzeige\\"
                                      "Sterbefallanzeige_004711_11.12.2026.pdf"));
    for (const auto& [pfad, name] :
         std::vector<std::pair<std::string_view, std::string>>{{office::kWriter, "writer"},
                                                               {office::kDraw, "draw"},
                                                               {office::kAcrobat7, "acrobat7"},
                                                               {office::kReaderDC, "readerdc"},
                                                               {office::kAcrobatDC, "acrobatdc"},
                                                               {office::kAcrobat11, "acrobat11"},
                                                               {office::kEdge, "edge"}})
      rec_.installiere(pfad, name);
    // Comes after cDatver is created, since mail_programm reads it to build the path.
    rec_.installiere(office::mail_programm(), "mail");
    // Records calls that reach xdg-open through the search path, which is where the cmd START
    // Notepad call is expected to arrive.
    rec_.installiere_im_pfad("xdg-open");
  }
  void TearDown() override { plat::files::vergiss_laufwerke(); }

  // Host-side paths of the case folder and its documents, in the form a launcher records them.
  std::string ordner() const { return c_ + "/Daten/Scans/Dokumente/004711/Sterbefallanzeige"; }
  std::string datei(const std::string& endung) const {
    return ordner() + "/Sterbefallanzeige_004711_11.12.2026." + endung;
  }

  // Declared before c_ and rec_, which are built from it: members initialize in declaration order,
  // so moving it below them would use a folder not yet created.
  bt::test::TempOrdner laufwerk_;
  const std::string c_ = laufwerk_ / "c";
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
  // Keeps the run variables alive for the whole test.
  plat::rt::Rahmen rahmen_;
};

TEST_F(OfficeAufrufeTest, EveryCallArrivesAsTheProgramExpectsIt) {
  // One start: a label, the program path, the argument text, the async flag, the recording it
  // should reach and the argument vector expected there.
  struct Fall {
    const char* was;
    std::string programm;
    std::string parameter;
    bool asynchron;
    std::string aufzeichnung;
    Args erwartet;
  };
  // What Writer receives once the command line removes the backslash escapes of
  // kFilterFormularfelder; quoted texts arrive as single arguments, and Windows paths arrive as
  // host paths under c_.
  const std::string form_pdf =
      "pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}";
  const std::string seiten_pdf =
      "pdf:writer_pdf_Export:{\"PageRange\":{\"type\":\"string\",\"value\":\"1-\"}}";
  // The &cAuftrOrdner, &cFilehtml, &cFileODT and &cFilepdf marks are replaced by the variables'
  // values. png_programm picks draw for S1.pdf and writer for S2.JPG, and kWriterWartend, spelled
  // with a lower-case c, still reaches the writer recording. The compose text arrives split into
  // -compose and its unquoted content, with the subject bytes differing from those passed in.
  const std::vector<Fall> faelle = {
      {"HTML to PDF with form fields",
       std::string(office::kWriter),
       office::pdf_mit_feldern("&cAuftrOrdner", "&cFilehtml"),
       true,
       "writer",
       {"--headless", "--convert-to", form_pdf, "--outdir", ordner(), datei("html")}},
      {"ODT to PDF, all pages",
       std::string(office::kWriter),
       office::pdf_alle_seiten("&cAuftrOrdner", "&cFileODT"),
       true,
       "writer",
       {"--headless", "--convert-to", seiten_pdf, "--outdir", ordner(), datei("odt")}},
      {"plain PDF of a form",
       std::string(office::kWriter),
       office::pdf_einfach("&cAuftrOrdner", "&cFilehtml"),
       true,
       "writer",
       {"--headless", "--convert-to", "pdf:writer_pdf_Export", "--outdir", ordner(),
        datei("html")}},
      {"plain PDF of the letter",
       std::string(office::kWriter),
       office::pdf_einfach("C:\\DERA", "C:\\DERA\\HTML_Brief.html"),
       true,
       "writer",
       {"--headless", "--convert-to", "pdf:writer_pdf_Export", "--outdir", c_ + "/DERA",
        c_ + "/DERA/HTML_Brief.html"}},
      {"HTML to ODT",
       std::string(office::kWriter),
       office::zu_odt("&cAuftrOrdner", "&cFilehtml"),
       true,
       "writer",
       {"--headless", "--convert-to", "odt", "--outdir", ordner(), datei("html")}},
      {"scanned PDF page to PNG",
       std::string(office::png_programm("C:\\Daten\\Formulare\\S1.pdf")),
       office::zu_png("C:\\Daten\\Formulare", "C:\\Daten\\Formulare\\S1.pdf"),
       true,
       "draw",
       {"--headless", "--convert-to", "png", "--outdir", c_ + "/Daten/Formulare",
        c_ + "/Daten/Formulare/S1.pdf"}},
      {"scanned JPG page to PNG",
       std::string(office::png_programm("C:\\Daten\\Formulare\\S2.JPG")),
       office::zu_png("C:\\Daten\\Formulare", "C:\\Daten\\Formulare\\S2.JPG"),
       true,
       "writer",
       {"--headless", "--convert-to", "png", "--outdir", c_ + "/Daten/Formulare",
        c_ + "/Daten/Formulare/S2.JPG"}},
      {"PDF in Acrobat 7",
       std::string(office::kAcrobat7),
       "&cFilepdf",
       true,
       "acrobat7",
       {datei("pdf")}},
      {"PDF in Reader DC",
       std::string(office::kReaderDC),
       "&cFilepdf",
       true,
       "readerdc",
       {datei("pdf")}},
      {"PDF in Acrobat DC",
       std::string(office::kAcrobatDC),
       "&cFilepdf",
       true,
       "acrobatdc",
       {datei("pdf")}},
      {"PDF in Acrobat 11",
       std::string(office::kAcrobat11),
       "&cFilepdf",
       true,
       "acrobat11",
       {datei("pdf")}},
      {"PDF in Edge", std::string(office::kEdge), "&cFilepdf", true, "edge", {datei("pdf")}},
      {"the letter's PDF",
       std::string(office::kReaderDC),
       office::pdf_zeigen_n("C:\\DERA\\HTML_Brief.pdf"),
       true,
       "readerdc",
       {"/N", c_ + "/DERA/HTML_Brief.pdf"}},
      {"HTML for editing, waiting",
       std::string(office::kWriterWartend),
       "&cFilehtml",
       false,
       "writer",
       {datei("html")}},
      {"ODT for editing",
       std::string(office::kWriter),
       "&cFileODT",
       true,
       "writer",
       {datei("odt")}},
      {"HTML in Draw", std::string(office::kDraw), "&cFilehtml", true, "draw", {datei("html")}},
      {"mail",
       office::mail_programm(),
       plat::process::compose_text({"friedhof@beispiel.de",
                                    "Sterbefallanzeige M\x81ller",
                                    "Guten Tag,\r\nanbei das Formular.",
                                    plat::rt::variablen_text("cFilepdf"),
                                    {}})
           .wert(),
       true,
       "mail",
       {"-compose",
        "to='friedhof@beispiel.de',subject='Sterbefallanzeige M\xC3\xBCller',"
        "body='Guten Tag,\r\nanbei das Formular.',attachment='" +
            datei("pdf") + "'"}},
      {"text file in the editor",
       "C:\\WINDOWS\\system32\\cmd.exe",
       office::notepad("C:\\DERA\\Export.txt"),
       true,
       "xdg-open",
       {c_ + "/DERA/Export.txt"}},
  };
  // Several cases share one recording, so each case counts its own position to wait for.
  std::map<std::string, std::size_t> je_programm;
  for (const auto& f : faelle) {
    EXPECT_EQ(office::starte(f.programm, f.parameter, f.asynchron), plat::process::kGestartet)
        << f.was;
    const std::size_t n = ++je_programm[f.aufzeichnung];
    // Most starts do not wait for the program, so warte blocks until n calls are recorded instead
    // of reading at once.
    const auto aufrufe = rec_.warte(f.aufzeichnung, n);
    ASSERT_EQ(aufrufe.size(), n) << f.was;
    // Only the newest call belongs to this case; earlier ones come from previous cases on the same
    // program.
    EXPECT_EQ(aufrufe.back(), f.erwartet) << f.was;
  }
}

TEST_F(OfficeAufrufeTest, ArgumentTextsWithTheirValues) {
  // What a Windows program would have been handed, character for character.
  EXPECT_EQ(office::pdf_mit_feldern("C:\\X", "C:\\X\\a.html"),
            " --headless --convert-to \"pdf:writer_pdf_Export:{\\\"ExportFormFields\\\":{\\\"type"
            "\\\":\\\"boolean\\\",\\\"value\\\":\\\"true\\\"}}\" --outdir \"C:\\X\" C:\\X\\a.html");
  EXPECT_EQ(office::pdf_alle_seiten("C:\\X", "C:\\X\\a.odt"),
            " --headless --convert-to \"pdf:writer_pdf_Export:{\\\"PageRange\\\":{\\\"type\\\":"
            "\\\"string\\\",\\\"value\\\":\\\"1-\\\"}}\" --outdir \"C:\\X\" C:\\X\\a.odt");
  EXPECT_EQ(office::pdf_einfach("C:\\DERA", "C:\\DERA\\HTML_Brief.html"),
            " --headless --convert-to pdf:\"writer_pdf_Export\" --outdir \"C:\\DERA\" "
            "C:\\DERA\\HTML_Brief.html");
  EXPECT_EQ(office::zu_odt("C:\\X", "C:\\X\\a.html"),
            " --headless --convert-to odt --outdir \"C:\\X\" C:\\X\\a.html");
  EXPECT_EQ(office::zu_png("C:\\F", "C:\\F\\s.pdf"),
            " --headless --convert-to png --outdir C:\\F C:\\F\\s.pdf");
  EXPECT_EQ(office::pdf_zeigen_n("C:\\DERA\\HTML_Brief.pdf"), " /N C:\\DERA\\HTML_Brief.pdf");
  EXPECT_EQ(plat::process::compose_text({"a@b", "S", "B", "C:\\x.pdf", {}}).wert(),
            "-compose \"to='a@b',subject='S',body='B',attachment='C:\\x.pdf'\"");
  EXPECT_EQ(office::notepad("C:\\x.txt"), " /C START Notepad C:\\x.txt");
  EXPECT_EQ(office::ordner_anlegen("C:\\X"), "/C MD C:\\X");
  EXPECT_EQ(office::mail_programm(), "C:\\Daten\\ThunderbirdPortable\\ThunderbirdPortable.exe");
}

TEST_F(OfficeAufrufeTest, FolderCreationAndMissingPrograms) {
  // The MD text runs through the default command processor, with the &cAuftrOrdner mark replaced.
  EXPECT_EQ(office::befehl(office::ordner_anlegen("&cAuftrOrdner\\Neu"), true),
            plat::process::kGestartet);
  EXPECT_TRUE(fs::is_directory(ordner() + "/Neu")) << "the folder exists when the call returns";

  // Removing the Edge launcher from its host path makes its start report kNichtGefunden instead of
  // starting.
  fs::remove(plat::files::host_pfad(office::kEdge));
  EXPECT_EQ(office::starte(office::kEdge, "&cFilepdf", true), plat::process::kNichtGefunden);
  // A path that was never installed gives the same result, also for a waiting start.
  EXPECT_EQ(office::starte("C:\\Program Files\\Nirgends\\x.exe", "", false),
            plat::process::kNichtGefunden);
}

}  // namespace
