// The form generators from the runner's command line, without a display:
// questions answered with --answer (an unanswered one ends the run with an
// error naming it), keys with --keys, messages on standard error, and the
// programs started through recording launchers at their paths. The
// "VOZU" rules follow the running program's file name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "docgen/office/aufrufe.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/docgen_aufruf.h"
#include "testing/programme/startaufzeichnung.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// A converter that writes the PDF a conversion asks for at once.
const std::string kPdfSchreiben = R"(ziel=""; pdf=""; quelle=""
while [ $# -gt 0 ]; do
  case "$1" in
    --convert-to) shift; case "$1" in pdf*) pdf=1 ;; esac ;;
    --outdir) shift; ziel="$1" ;;
    -*) ;;
    *) quelle="$1" ;;
  esac
  shift
done
if [ -n "$pdf" ] && [ -n "$ziel" ]; then
  n="${quelle##*/}"
  printf '%%PDF-1.4 Test' > "$ziel/${n%.*}.pdf"
fi)";

class FormRunner : public ::testing::Test {
 protected:
  FormRunner() {
    fs::copy(BT_BINARY_DIR "/demo/data", daten_.pfad(), fs::copy_options::recursive);
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    rec_.installiere(docgen::office::kWriter, "writer", kPdfSchreiben);
    rec_.installiere(docgen::office::kReaderDC, "readerdc");
    rec_.installiere(daten_.pfad() + "\\ThunderbirdPortable\\ThunderbirdPortable.exe", "mail");
  }
  ~FormRunner() override { plat::files::vergiss_laufwerke(); }

  docgen::test::Ergebnis lauf(std::vector<std::string> argumente,
                              const std::string& programm = BT_BINARY_DIR "/apps/docgen/docgen") {
    argumente.insert(argumente.begin(), {"--drive", "C=" + laufwerk_.pfad(), "--case", "1001"});
    return docgen::test::docgen(argumente, laufwerk_ / "stderr.txt", daten_.pfad(), programm);
  }
  // The runner under the host application's file name.
  std::string vozu() {
    const std::string p = laufwerk_ / "VOZU.EXE";
    fs::copy_file(BT_BINARY_DIR "/apps/docgen/docgen", p, fs::copy_options::overwrite_existing);
    return p;
  }
  std::string notiz() {
    const auto r = lauf({"eval", "1->notiz"});
    return r.aus;
  }
  std::string akte(const std::string& endung) const {
    return daten_ /
           ("Scans/Dokumente/001001/Test/Test_001001_" + plat::process::heute().dtoc() + endung);
  }

  bt::test::TempOrdner daten_, laufwerk_;
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
};

const std::string kText =
    "HTML_Form_1('Guten Tag', '', 'Arial', '11pt', '2cm', '0', 'Test gemailt', '', 'F\\Test.txt', "
    "'friedhof@stadt.example', 'Antrag')";

TEST_F(FormRunner, ATextFormGoesToWriterAndIsMailedOnYes) {
  const auto r = lauf({"--answer", "yes", "eval", kText});
  EXPECT_EQ(r.rc, 0) << r.fehler;
  EXPECT_EQ(r.aus, ".T.\n");
  // Standard error shows the question and its answer.
  EXPECT_NE(r.fehler.find("Möchten Sie das Formular mailen an friedhof@stadt.example?"),
            std::string::npos)
      << r.fehler;
  const auto writer = rec_.warte("writer", 2);
  ASSERT_EQ(writer.size(), 2u);
  EXPECT_EQ(writer[0], Args{akte(".html")});
  EXPECT_EQ(writer[1], (Args{"--headless", "--convert-to", "pdf:writer_pdf_Export", "--outdir",
                             daten_ / "Scans/Dokumente/001001/Test", akte(".html")}));
  const auto mail = rec_.warte("mail", 1);
  ASSERT_EQ(mail.size(), 1u);
  ASSERT_EQ(mail[0].size(), 2u);
  EXPECT_EQ(mail[0][0], "-compose");
  // No background: no form folder, so no mail body.
  EXPECT_EQ(mail[0][1], "to='friedhof@stadt.example',subject='Antrag',body='',attachment='" +
                            akte(".pdf") + "'");
  EXPECT_NE(
      notiz().find("Test gemailt: " + plat::process::heute().dtoc() + ", Herrn Thomas Schäfer"),
      std::string::npos);
}

TEST_F(FormRunner, AnUnansweredQuestionIsAnErrorThatNamesIt) {
  const auto r = lauf({"eval", kText});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.aus, "");
  EXPECT_NE(r.fehler.find("Möchten Sie das Formular mailen an friedhof@stadt.example?"),
            std::string::npos)
      << r.fehler;
  EXPECT_NE(r.fehler.find("--answer"), std::string::npos) << r.fehler;
}

TEST_F(FormRunner, InTheHostApplicationTheFormIsNotedWithoutAQuestion) {
  // HTML_Form_1 asks nothing in "VOZU.EXE" and notes the form; HTML_Form_01
  // always asks.
  const auto r = lauf({"eval", kText}, vozu());
  EXPECT_EQ(r.rc, 0) << r.fehler;
  EXPECT_EQ(r.fehler.find("Frage"), std::string::npos) << r.fehler;
  EXPECT_NE(notiz().find("Test gemailt: "), std::string::npos);

  std::string variante01 = kText;
  variante01.replace(0, 11, "HTML_Form_01");
  variante01.replace(variante01.find("F\\Test.txt"), 10, "F\\Test01.txt");
  variante01.replace(variante01.find("Test gemailt"), 12, "Variante 01");
  const auto r01 = lauf({"--answer", "no", "eval", variante01}, vozu());
  EXPECT_EQ(r01.rc, 0) << r01.fehler;
  EXPECT_NE(r01.fehler.find("Möchten Sie das Formular mailen"), std::string::npos) << r01.fehler;
  // No never notes the form in variant 01, also in "VOZU.EXE".
  EXPECT_EQ(notiz().find("Variante 01"), std::string::npos);
}

TEST_F(FormRunner, CtrlConvertsTheFormAndTheReaderShowsIt) {
  const auto r = lauf({"--keys", "ctrl", "--answer", "no", "eval", kText});
  EXPECT_EQ(r.rc, 0) << r.fehler;
  const std::string felder =
      "pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}";
  // The conversions start one after the other and may record in any order.
  auto writer = rec_.warte("writer", 2);
  std::sort(writer.begin(), writer.end());
  EXPECT_EQ(writer, (std::vector<Args>{{"--headless", "--convert-to", "odt", "--outdir",
                                        daten_ / "Scans/Dokumente/001001/Test", akte(".html")},
                                       {"--headless", "--convert-to", felder, "--outdir",
                                        daten_ / "Scans/Dokumente/001001/Test", akte(".html")}}));
  EXPECT_EQ(rec_.warte("readerdc", 1), std::vector<Args>{{akte(".pdf")}});
}

TEST_F(FormRunner, TheConverterIsStartedWhileTheClerkChoosesOrTheDocumentIsWritten) {
  // A launcher of ours at the Writer path (it carries the install script's mark)
  // is asked to start the converter service once per entry the host calls; the
  // driver's own writers do not ask again.
  rec_.installiere(docgen::office::kWriter, "writer",
                   "# bestattung-starter (a stand-in)\n" + kPdfSchreiben);
  fs::create_directories(laufwerk_ / "DERA");  // the letter's folder
  // A service folder of this test, where no service runs.
  ::setenv("BT_WANDLER_ORDNER", (laufwerk_ / "wandler").c_str(), 1);
  const std::string brief =
      "HTML_Brief_1('Sehr geehrte Frau Schaefer, anbei die Unterlagen zur Trauerfeier.')";
  struct Fall {
    std::string was;
    std::vector<std::string> argumente;
    std::size_t writer;  // the calls of the Writer launcher, the service's start included
  };
  for (const Fall& f : std::vector<Fall>{
           {"the list window (left with Esc)", {"--choose", "0", "inditext", "F\\"}, 1},
           {"the form chosen in the list window",
            {"--choose", "2", "--keys", "ctrl", "--answer", "no", "inditext", "F\\"},
            3},                                                    // and its PDF and ODT
           {"HTML_Form_1", {"--answer", "no", "eval", kText}, 2},  // and Writer for editing
           {"ODT_Form_1",
            {"--answer", "no", "eval",
             "ODT_Form_1('', '', '', '', '', '', '', ' ', 'F\\Trauerdruck.odt')"},
            2},
           {"HTML_Brief_1", {"eval", brief}, 2},
       }) {
    rec_.vergiss();
    const auto r = lauf(f.argumente);
    EXPECT_NE(r.rc, 2) << f.was << r.fehler;
    const auto writer = rec_.warte("writer", f.writer);
    EXPECT_EQ(writer.size(), f.writer) << f.was;
    EXPECT_EQ(std::count(writer.begin(), writer.end(), Args{"--wandler", "vorstart"}), 1) << f.was;
  }
  // Converting cold, nothing is started ahead: only Writer opens the form for editing.
  ::setenv("BT_WANDLER", "kalt", 1);
  rec_.vergiss();
  std::string kalt = kText;
  kalt.replace(kalt.find("F\\Test.txt"), 10, "F\\Kalt.txt");
  const auto r = lauf({"--answer", "no", "eval", kalt});
  ::unsetenv("BT_WANDLER");
  ::unsetenv("BT_WANDLER_ORDNER");
  EXPECT_EQ(r.rc, 0) << r.fehler;
  EXPECT_EQ(rec_.warte("writer", 1),
            std::vector<Args>{{daten_ / ("Scans/Dokumente/001001/Kalt/Kalt_001001_" +
                                         plat::process::heute().dtoc() + ".html")}});
}

}  // namespace

namespace {

// The runner lists the documents of its own run: a document that an earlier
// run's conversion finishes meanwhile in another form's folder is not listed.
TEST_F(FormRunner, TheRunnerListsOnlyTheDocumentsOfItsRun) {
  const std::string frueher = daten_ / "Scans/Dokumente/001001/Brief/Brief_001001_01.12.2026.odt";
  // The converter that makes this run's PDF also finishes an earlier run's ODT.
  rec_.installiere(docgen::office::kWriter, "writer",
                   kPdfSchreiben + "\nmkdir -p '" + fs::path(frueher).parent_path().string() +
                       "' && printf odt > '" + frueher + "'");
  const auto r = lauf({"--choose", "2", "--keys", "ctrl", "--answer", "no", "inditext", "F\\"});
  EXPECT_EQ(r.rc, 0) << r.fehler;
  rec_.warte("writer", 2);
  EXPECT_TRUE(fs::exists(frueher)) << r.aus << r.fehler;
  EXPECT_EQ(r.aus.find("/Brief/"), std::string::npos) << r.aus;
  const std::string form = daten_ / ("Scans/Dokumente/001001/Grabantrag/Grabantrag_001001_" +
                                     plat::process::heute().dtoc());
  EXPECT_NE(r.aus.find(form + ".html\n"), std::string::npos) << r.aus;
  EXPECT_NE(r.aus.find(form + ".pdf\n"), std::string::npos) << r.aus;
}

}  // namespace
