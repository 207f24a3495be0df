// The individual-text driver with the real list window (offscreen): the
// modifier keys held at the choosing key count for the driver's tests right
// after the choice, although every key is let go before the window closes.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "docgen/drivers/inditext.h"
#include "platform/files/pfad.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/fenster/qt_testumgebung.h"
#include "testing/programme/startaufzeichnung.h"
#include "widgets/dialog/tzdialog.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::rt::Value;

// The person at the desk: the list window is shown; messages are recorded.
struct AmBildschirm : plat::ui::SkriptBenutzer {
  // Answers no choice ahead, so Inditext_1 opens the real list window.
  std::optional<int> vorgegebene_wahl(const std::string&, const std::string&,
                                      const std::vector<std::string>&, void*) override {
    return std::nullopt;
  }
};

// Presses `taste` with `mit` in the list window once it is open.
void sobald_offen(Qt::Key taste, Qt::KeyboardModifiers mit) {
  // Retries until the list window is the visible, active modal widget. It then sends the key, with
  // its modifiers, straight to the list.
  QTimer::singleShot(1, &plat::gui::test::anwendung(), [taste, mit] {
    auto* w = dynamic_cast<widgets::TzDialog*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) {
      sobald_offen(taste, mit);
      return;
    }
    plat::gui::test::aktiviere(w);
    QTest::keyClick(w->zeichenflaeche()->findChild<QListWidget*>(), taste, mit);
  });
}

class InditextFenster : public ::testing::Test {
 protected:
  // Maps drive C: to a temporary folder, creates the data folder F and DERA, and sets cDatver and
  // cComCom. It records calls to the writer program and to xdg-open, and writes an index with one
  // line that names the Brief.txt template.
  InditextFenster() {
    plat::gui::test::anwendung();
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    fs::create_directories(laufwerk_ / "Daten/F");
    fs::create_directories(laufwerk_ / "DERA");
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    fall_.setze_variable("cComCom", Value("C:\\WINDOWS\\system32\\cmd.exe"));
    rec_.installiere("C:\\Program Files\\LibreOffice\\program\\swriter.exe", "writer");
    rec_.installiere_im_pfad("xdg-open");
    schreibe("inditextF.txt", "Brief.txt,,Arial,11pt,2cm,0,Brief\r\n");
    schreibe("Brief.txt",
             "Sehr geehrte Frau $(TRIM(1->ansp_name)), wir best\xE4tigen Ihnen die Termine. ");
  }
  // Forgets the drive mapping so that the next test starts without one.
  ~InditextFenster() override { plat::files::vergiss_laufwerke(); }

  void schreibe(const std::string& name, const std::string& inhalt1252) {
    bt::test::schreibe_bytes(laufwerk_ / ("Daten/F/" + name), inhalt1252);
  }
  // The index has one line, so Enter chooses it. Only the modifiers decide what Inditext_1 does
  // next.
  bool lauf(Qt::KeyboardModifiers mit) {
    sobald_offen(Qt::Key_Return, mit);
    return Inditext_1(nullptr, Value("F\\"));
  }
  // The Daten/Scans folder exists only once a document has been filed.
  bool in_der_akte() const { return fs::exists(laufwerk_ / "Daten/Scans"); }

  test::TestFall fall_;
  AmBildschirm benutzer_;
  plat::ui::BenutzerWechsel wechsel_{benutzer_};
  bt::test::TempOrdner laufwerk_;
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
};

// Shift+Enter writes the HTML letter into DERA and files nothing.
TEST_F(InditextFenster, ShiftWithEnterMakesTheLetter) {
  EXPECT_TRUE(lauf(Qt::ShiftModifier));
  EXPECT_TRUE(fs::exists(laufwerk_ / "DERA/HTML_Brief.html"));
  EXPECT_FALSE(in_der_akte());
}

// Ctrl+Enter files the result and calls the writer program with --convert-to.
TEST_F(InditextFenster, CtrlWithEnterConvertsAtOnce) {
  lauf(Qt::ControlModifier);
  ASSERT_TRUE(in_der_akte());
  const auto writer = rec_.warte("writer", 1);
  ASSERT_FALSE(writer.empty());
  EXPECT_NE(std::find(writer[0].begin(), writer[0].end(), "--convert-to"), writer[0].end());
}

// Alt+Enter returns false, opens two files with xdg-open (the index and the template) and files
// nothing.
TEST_F(InditextFenster, AltWithEnterOpensIndexAndTemplateForEditing) {
  EXPECT_FALSE(lauf(Qt::AltModifier));
  EXPECT_EQ(rec_.warte("xdg-open", 2).size(), 2u);
  EXPECT_FALSE(in_der_akte());
}

// Enter alone files the form and writes no HTML letter.
TEST_F(InditextFenster, EnterAloneMakesTheForm) {
  lauf(Qt::NoModifier);
  EXPECT_TRUE(in_der_akte());
  EXPECT_FALSE(fs::exists(laufwerk_ / "DERA/HTML_Brief.html"));
}

}  // namespace
}  // namespace docgen
