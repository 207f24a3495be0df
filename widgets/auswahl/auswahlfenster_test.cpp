/*
 * Runs ButtonFenster and ListboxFenster against the real Qt windows. Each case first queues its
 * steps on a timer and then calls the driver. The driver blocks in the window's own event loop,
 * and the timer fires from inside that loop, acts on the open TzDialog and ends the choice.
 * Umgebung gives each case a user who answers nothing ahead, a fixed virtual clock, a frame that
 * holds cString set to "vorher", and a 1000 x 700 owner area. The tests check geometry, labels,
 * the choosing keys, kept modifier keys, the pauses while filling, entries outside code page 850,
 * and scripted answers that choose without a window.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "docgen/drivers/button_listbox_fenster.h"
#include "platform/gui/dialog.h"
#include "platform/gui/farben.h"
#include "platform/gui/text_qt.h"
#include "platform/process/uhr.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"
#include "platform/ui/wahl_tasten.h"
#include "testing/fenster/qt_testumgebung.h"
#include "widgets/dialog/tzdialog.h"

namespace docgen {
namespace {

using plat::rt::Value;
using widgets::TzDialog;

using plat::text::cp850;
// The list driver reads its index lines as Windows-1252 bytes, so list entries are built with
// this; button entries use cp850 instead.
std::string cp1252(const char* utf8) { return plat::text::utf8_to_cp1252(utf8); }

// Both drivers take their entries as one runtime list Value, so the test strings are wrapped here.
Value liste(const std::vector<std::string>& texte) {
  plat::rt::Array a;
  for (const auto& t : texte) a.emplace_back(t);
  return Value::liste(std::move(a));
}

// The person at the desk: the windows are shown; messages are recorded.
struct AmBildschirm : plat::ui::SkriptBenutzer {
  // Gives no answer ahead for any choice, so the drivers open the real window instead of using
  // answers queued with SkriptBenutzer::waehle.
  std::optional<int> vorgegebene_wahl(const std::string&, const std::string&,
                                      const std::vector<std::string>&, void*) override {
    return std::nullopt;
  }
};

// Runs `schritt` once the modal choice window is open and active.
void sobald_offen(std::function<void(TzDialog&)> schritt) {
  // The timer fires only once an event loop runs, which here is the driver's modal loop. The
  // window may not yet be the visible active modal widget at that point, so the check reschedules
  // itself until it is. `schritt` is captured by value so that each retry holds its own copy.
  QTimer::singleShot(1, &plat::gui::test::anwendung(), [schritt] {
    auto* w = dynamic_cast<TzDialog*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) {
      sobald_offen(schritt);
      return;
    }
    // Activated first so that key clicks reach the window's focus widget.
    plat::gui::test::aktiviere(w);
    schritt(*w);
  });
}

// Sends the key to the focus widget, or to the active window when no widget has the focus.
void taste(int qt_taste) {
  QWidget* ziel = QApplication::focusWidget();
  QTest::keyClick(ziel ? ziel : QApplication::activeWindow(), static_cast<Qt::Key>(qt_taste));
}

// Lower-left geometry of an element in its window's drawing area.
QRect unten_links(const QWidget* w) {
  // Converts Qt's top-left y into a distance from the parent's bottom edge. For example, in a
  // parent 300 high, an element at y 156 that is 24 high yields 300 - 156 - 24 = 120.
  const int h = w->parentWidget()->height();
  return {w->x(), h - w->y() - w->height(), w->width(), w->height()};
}

// Members are built in the order they are declared and torn down in reverse. The user and the
// clock are therefore installed before the frame and the owner exist, and they are removed only
// after both are gone.
struct Umgebung {
  QApplication& app = plat::gui::test::anwendung();
  AmBildschirm benutzer;
  plat::ui::BenutzerWechsel wechsel{benutzer};
  plat::process::VirtuelleUhr uhr{plat::process::VirtuelleUhr::lokal(2026, 12, 11, 9, 30)};
  plat::process::UhrWechsel uhr_wechsel{uhr};
  plat::rt::Rahmen host;
  QWidget besitzer;  // the owner's drawing area

  Umgebung() {
    // Every expected geometry derives from this 1000 x 700 owner. For example, the button window
    // is 0.6 x 1000 = 600 wide.
    besitzer.resize(1000, 700);
    besitzer.show();
    host.erzeuge("cString", Value("vorher"));
  }
  std::string cString() const { return plat::rt::finde_variable("cString")->text(); }
};

// Button entries are given in code page 850; the check of the labels expects them back as UTF-8
// text.
const std::vector<std::string> kBriefe = {cp850("Brief an die Bürgermeisterin"),
                                          cp850("Dankeschön"), cp850("Einladung"),
                                          cp850("Rückfrage")};

TEST(ButtonFenster, FourEntriesGiveTheWindowAndButtonsOfTheLayout) {
  Umgebung u;
  QRect lage;
  std::vector<QRect> knoepfe;
  QStringList beschriftungen;
  QString titel;
  bool ohne_min_max = false, modal = false;
  sobald_offen([&](TzDialog& f) {
    const auto fl = f.flaeche_groesse();
    // Rebuilds the outer window rectangle in lower-left desktop coordinates. The drawing area is
    // widened by the border on both sides and heightened by both borders plus the title bar; the
    // top is then flipped against the desktop height.
    lage = QRect(f.x(),
                 plat::gui::desktop_groesse().hoehe - f.y() - fl.hoehe - 2 * plat::gui::RAND -
                     plat::gui::TITELLEISTE,
                 fl.breite + 2 * plat::gui::RAND,
                 fl.hoehe + 2 * plat::gui::RAND + plat::gui::TITELLEISTE);
    // Collects the buttons in child order, which is entry order: entry 1 first.
    for (auto* k : f.zeichenflaeche()->findChildren<QPushButton*>()) {
      knoepfe.push_back(unten_links(k));
      beschriftungen << k->text();
    }
    titel = f.windowTitle();
    ohne_min_max = !f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint) &&
                   !f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
    modal = f.windowModality() == Qt::ApplicationModal && f.taskleiste();
    // Clicking the third button makes the driver return 3.
    QTest::mouseClick(f.zeichenflaeche()->findChildren<QPushButton*>().at(2), Qt::LeftButton);
  });
  EXPECT_EQ(ButtonFenster(liste(kBriefe), &u.besitzer), 3);
  EXPECT_EQ(u.cString(), "vorher");  // a click writes no cString

  // 0.6 of the owner's width, 200 + 25 per entry high, centred on the owner.
  EXPECT_EQ(lage, QRect(200, 210, 600, 300));
  // The buttons span the drawing area, 600 - 2 RAND wide, from x 10, with a width of the area less
  // 10.
  const int breite = 600 - 2 * plat::gui::RAND - 10;
  // Lower-left y is 30 x (n - i + 1) with n = 4, so entry 1 sits highest at 120 and entry 4 lowest
  // at 30.
  EXPECT_EQ(knoepfe, (std::vector<QRect>{{10, 120, breite, 24},
                                         {10, 90, breite, 24},
                                         {10, 60, breite, 24},
                                         {10, 30, breite, 24}}));
  EXPECT_EQ(beschriftungen, (QStringList{QString::fromUtf8("Brief an die Bürgermeisterin"),
                                         QString::fromUtf8("Dankeschön"), "Einladung",
                                         QString::fromUtf8("Rückfrage")}));
  EXPECT_EQ(titel, QString::fromUtf8(kButtonFensterTitel));
  EXPECT_TRUE(ohne_min_max);
  EXPECT_TRUE(modal);
  // modal_laufen hid the window and the driver destroyed it before returning, so no modal widget
  // is left.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // gone after the call
}

// Esc gives 0 and sets cString to "ESC". Enter or F10 choose the focused button, the top one at
// first, and set "!". Each Tab moves the focus down one button: Tab then F10 gives 2, and three
// Tabs then keypad Enter give 4. The close box gives 0 and leaves cString alone.
TEST(ButtonFenster, KeysAndTheCloseBoxDecideResultAndCString) {
  struct Fall {
    const char* name;
    std::function<void(TzDialog&)> schritte;
    int ergebnis;
    const char* cString;
  };
  const std::vector<Fall> faelle = {
      {"Esc", [](TzDialog&) { taste(Qt::Key_Escape); }, 0, "ESC"},
      {"Enter on the first button", [](TzDialog&) { taste(Qt::Key_Return); }, 1, "!"},
      {"Tab, F10",
       [](TzDialog&) {
         taste(Qt::Key_Tab);
         taste(Qt::Key_F10);
       },
       2, "!"},
      {"Tab, Tab, Tab, Enter",
       [](TzDialog&) {
         for (int i = 0; i < 3; ++i) taste(Qt::Key_Tab);
         taste(Qt::Key_Enter);
       },
       4, "!"},
      {"Tab, close box",
       [](TzDialog& f) {
         taste(Qt::Key_Tab);
         f.close();
       },
       0, "vorher"},
  };
  // A fresh Umgebung for each case restarts cString at "vorher", so a case that writes nothing is
  // told apart.
  for (const Fall& fall : faelle) {
    Umgebung u;
    sobald_offen(fall.schritte);
    EXPECT_EQ(ButtonFenster(liste(kBriefe), &u.besitzer), fall.ergebnis) << fall.name;
    EXPECT_EQ(u.cString(), fall.cString) << fall.name;
  }
}

// The index lines as the driver reads them: Windows-1252.
const std::vector<std::string> kFormulare = {cp1252("Sterbefallanzeige Standesamt"),
                                             cp1252("Sterbeurkunde Köln, Übersicht"),
                                             cp1252("Friedhofsantrag Hürth")};

// nBreite is the fraction of the owner's width, and 0 or a missing value gives 600, i.e. 0.6 x
// 1000. The height is 0.8 x 700 = 560, and x centres the window: (1000 - 900) / 2 = 50. nV scales
// the list's margins and defaults to 1 when the variable is missing. cBFont "10.Arial" sets a 10
// pt list font; QFontInfo reports the family the font resolved to on this machine.
TEST(ListboxFenster, SizeListAndFontComeFromOwnerNVAndCBFont) {
  struct Fall {
    const char* name;
    Value nBreite;
    std::optional<double> nV;
    QRect fenster;  // outer, lower-left on the desktop
    QRect liste;    // lower-left in the drawing area
    const char* familie;
    int punkt;
  };
  // The drawing area's height: the outer 560 less both borders and the title bar.
  const int fl_h = 560 - 2 * plat::gui::RAND - plat::gui::TITELLEISTE;
  const std::vector<Fall> faelle = {
      // 0.9 of 1000 x 0.8 of 700; margins 12 and 20 times nV.
      {"0.9, nV 1.5",
       Value(0.9),
       1.5,
       {50, 80, 900, 560},
       {18, 18, 892 - 30, fl_h - 30},
       "Liberation Sans",
       10},
      {"left out, nV 1",
       Value(),
       1,
       {200, 80, 600, 560},
       {12, 12, 592 - 20, fl_h - 20},
       "Liberation Sans",
       10},
      {"empty, no nV",
       Value(0),
       std::nullopt,
       {200, 80, 600, 560},
       {12, 12, 592 - 20, fl_h - 20},
       "Liberation Sans",
       10},
  };
  for (const Fall& fall : faelle) {
    Umgebung u;
    u.host.erzeuge("cBFont", Value("10.Arial"));
    // nV is created only when the case has one, so the third case runs with the variable absent.
    if (fall.nV) u.host.erzeuge("nV", Value(*fall.nV));
    QRect fenster, geometrie;
    QStringList texte;
    QString titel;
    QFont schrift;
    QColor hintergrund;
    int markiert = -1;
    sobald_offen([&](TzDialog& f) {
      const auto fl = f.flaeche_groesse();
      fenster = QRect(f.x(),
                      plat::gui::desktop_groesse().hoehe - f.y() - fl.hoehe - 2 * plat::gui::RAND -
                          plat::gui::TITELLEISTE,
                      fl.breite + 2 * plat::gui::RAND,
                      fl.hoehe + 2 * plat::gui::RAND + plat::gui::TITELLEISTE);
      auto* l = f.zeichenflaeche()->findChild<QListWidget*>();
      geometrie = unten_links(l);
      for (int i = 0; i < l->count(); ++i) texte << l->item(i)->text();
      titel = f.windowTitle();
      schrift = l->font();
      hintergrund = f.zeichenflaeche()->palette().color(QPalette::Window);
      markiert = l->currentRow();
      // The list holds the focus as soon as the window is open.
      EXPECT_EQ(QApplication::focusWidget(), l) << fall.name;
      taste(Qt::Key_Escape);
    });
    std::string cFormName = "vorher";
    // Esc returns 0 and empties cFormName, as the check further down expects.
    EXPECT_EQ(ListboxFenster(liste(kFormulare), &u.besitzer, cFormName, fall.nBreite), 0);
    EXPECT_EQ(fenster, fall.fenster) << fall.name;
    EXPECT_EQ(geometrie, fall.liste) << fall.name;
    EXPECT_EQ(QFontInfo(schrift).family(), fall.familie) << fall.name;
    EXPECT_EQ(schrift.pointSize(), fall.punkt) << fall.name;
    // The drawing area is filled with colour 7 of the platform palette.
    EXPECT_EQ(hintergrund, plat::gui::farbe(7)) << fall.name;
    EXPECT_EQ(markiert, 0) << fall.name;
    EXPECT_EQ(titel, QString::fromUtf8(kListboxFensterTitel)) << fall.name;
    EXPECT_EQ(texte, (QStringList{"Sterbefallanzeige Standesamt",
                                  QString::fromUtf8("Sterbeurkunde Köln, Übersicht"),
                                  QString::fromUtf8("Friedhofsantrag Hürth")}))
        << fall.name;
    EXPECT_EQ(cFormName, "") << fall.name;
  }
}

// Enter or F10 choose the marked entry, moved with Down and Up, put its text into cFormName in
// cp850 and set cString to "!". A double click chooses the entry under the pointer but writes no
// cString. A single click only marks an entry, so the following Enter chooses it. The close box
// leaves cFormName and cString as they were, while Esc empties cFormName.
TEST(ListboxFenster, EscEnterF10DoubleClickAndTheCloseBox) {
  auto doppelklick = [](int zeile) {
    return [zeile](TzDialog& f) {
      auto* l = f.zeichenflaeche()->findChild<QListWidget*>();
      // The entry's centre in viewport coordinates. The single click marks the row before the
      // double click chooses it.
      const QPoint p = l->visualItemRect(l->item(zeile)).center();
      QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
      QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
    };
  };
  struct Fall {
    const char* name;
    std::function<void(TzDialog&)> schritte;
    int ergebnis;
    std::string cFormName;
    const char* cString;
  };
  const std::vector<Fall> faelle = {
      {"Esc", [](TzDialog&) { taste(Qt::Key_Escape); }, 0, "", "ESC"},
      {"Enter on the first entry", [](TzDialog&) { taste(Qt::Key_Return); }, 1,
       "Sterbefallanzeige Standesamt", "!"},
      {"Down, F10",
       [](TzDialog&) {
         taste(Qt::Key_Down);
         taste(Qt::Key_F10);
       },
       2, cp850("Sterbeurkunde Köln, Übersicht"), "!"},
      {"Down, Down, Up, Enter",
       [](TzDialog&) {
         taste(Qt::Key_Down);
         taste(Qt::Key_Down);
         taste(Qt::Key_Up);
         taste(Qt::Key_Enter);
       },
       2, cp850("Sterbeurkunde Köln, Übersicht"), "!"},
      {"double click", doppelklick(2), 3, cp850("Friedhofsantrag Hürth"), "vorher"},
      {"a click only marks",
       [](TzDialog& f) {
         auto* l = f.zeichenflaeche()->findChild<QListWidget*>();
         QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                           l->visualItemRect(l->item(2)).center());
         EXPECT_TRUE(f.isVisible());
         taste(Qt::Key_Return);
       },
       3, cp850("Friedhofsantrag Hürth"), "!"},
      {"close box", [](TzDialog& f) { f.close(); }, 0, "vorher", "vorher"},
  };
  for (const Fall& fall : faelle) {
    Umgebung u;
    sobald_offen(fall.schritte);
    std::string cFormName = "vorher";
    EXPECT_EQ(ListboxFenster(liste(kFormulare), &u.besitzer, cFormName, Value(0.9)), fall.ergebnis)
        << fall.name;
    EXPECT_EQ(cFormName, fall.cFormName) << fall.name;
    EXPECT_EQ(u.cString(), fall.cString) << fall.name;
    // None of these entries produces a message, because all of them can be held in code page 850.
    EXPECT_TRUE(u.benutzer.protokoll().empty()) << fall.name;
  }
}

// Shift, Ctrl and Alt as they were held at Enter, F10 or the double click
// are kept with the choice: let go before the window closes (as every key
// press here is), they still count as held inside the caller's frame.
TEST(ListboxFenster, ModifierKeysAreTakenWithTheChoice) {
  // keyClick presses and releases the key with its modifiers in one go, so no modifier is still
  // held when the window closes.
  const auto mit = [](Qt::Key k, Qt::KeyboardModifiers m) {
    return [k, m](TzDialog&) { QTest::keyClick(QApplication::focusWidget(), k, m); };
  };
  using T = plat::ui::Tastenstand;
  struct Fall {
    const char* name;
    std::function<void(TzDialog&)> schritte;
    int ergebnis;
    T tasten;
  };
  const std::vector<Fall> faelle = {
      {"Enter", mit(Qt::Key_Return, Qt::NoModifier), 1, T{}},
      {"Shift+Enter", mit(Qt::Key_Return, Qt::ShiftModifier), 1, T{true, false, false}},
      {"Ctrl+Enter (keypad)", mit(Qt::Key_Enter, Qt::ControlModifier), 1, T{false, true, false}},
      {"Alt+F10", mit(Qt::Key_F10, Qt::AltModifier), 1, T{false, false, true}},
      {"Ctrl+Shift+Enter", mit(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier), 1,
       T{true, true, false}},
      {"Shift with a double click",
       [](TzDialog& f) {
         auto* l = f.zeichenflaeche()->findChild<QListWidget*>();
         const QPoint p = l->visualItemRect(l->item(1)).center();
         QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
         QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::ShiftModifier, p);
       },
       2, T{true, false, false}},
      {"Esc with Alt keeps nothing", mit(Qt::Key_Escape, Qt::AltModifier), 0, T{}},
  };
  for (const Fall& fall : faelle) {
    Umgebung u;
    // The frame in which the modifier keys of a choice are kept; the run without a frame at the
    // end shows that nothing is kept without one.
    const plat::ui::WahlTastenRahmen rahmen;
    sobald_offen(fall.schritte);
    std::string cFormName;
    EXPECT_EQ(ListboxFenster(liste(kFormulare), &u.besitzer, cFormName, Value(0.9)), fall.ergebnis)
        << fall.name;
    // wahltasten() is the kept state. The checks below compare it with the user's live key state,
    // which is empty, and with gehalten(), which follows the kept state.
    EXPECT_EQ(plat::ui::wahltasten(), fall.tasten) << fall.name;
    for (auto t : {plat::ui::Taste::Shift, plat::ui::Taste::Ctrl, plat::ui::Taste::Alt}) {
      EXPECT_FALSE(u.benutzer.gedrueckt(t)) << fall.name;  // nothing is held any more
      EXPECT_EQ(plat::ui::gehalten(t), fall.tasten.hat(t)) << fall.name;
    }
  }
  // Without a frame the keys of a choice are not kept.
  Umgebung u;
  sobald_offen(mit(Qt::Key_Return, Qt::ShiftModifier));
  std::string cFormName;
  EXPECT_EQ(ListboxFenster(liste(kFormulare), &u.besitzer, cFormName), 1);
  EXPECT_FALSE(plat::ui::gehalten(plat::ui::Taste::Shift));
}

TEST(ButtonFenster, ModifierKeysAreTakenWithTheChoice) {
  Umgebung u;
  // The Umgebung is shared by both runs, but each run gets its own frame. The keyboard run is
  // Ctrl+Enter on the top button and must give 1 with Ctrl kept. The click run is Alt+click on the
  // second button and must give 2 with Alt kept.
  for (const bool klick : {false, true}) {
    const plat::ui::WahlTastenRahmen rahmen;
    sobald_offen([klick](TzDialog& f) {
      auto knoepfe = f.zeichenflaeche()->findChildren<QPushButton*>();
      if (klick)
        QTest::mouseClick(knoepfe.at(1), Qt::LeftButton, Qt::AltModifier);
      else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(ButtonFenster(liste(kBriefe), &u.besitzer), klick ? 2 : 1);
    EXPECT_TRUE(plat::ui::gehalten(klick ? plat::ui::Taste::Alt : plat::ui::Taste::Ctrl));
    EXPECT_FALSE(plat::ui::gehalten(plat::ui::Taste::Shift));
  }
}

// A clock that notes the state of the list window at every pause.
struct ProtokollUhr : plat::process::VirtuelleUhr {
  // One recorded pause: its length in hundredths of a second, and the list window's entry count,
  // update state and visibility at that moment.
  struct Pause {
    long hundertstel;
    int eintraege;  // -1: no list window open
    bool neu_zeichnen;
    bool sichtbar;
    bool operator==(const Pause&) const = default;
  };
  std::vector<Pause> pausen;
  ProtokollUhr() : VirtuelleUhr(lokal(2026, 12, 11)) {}
  // Looks through every top-level TzDialog and notes the last one found, then lets the virtual
  // clock sleep as usual.
  void schlafe(long h) override {
    Pause p{h, -1, false, false};
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* f = dynamic_cast<TzDialog*>(w);
      if (!f) continue;
      p.eintraege = f->zeichenflaeche()->findChild<QListWidget*>()->count();
      p.neu_zeichnen = f->updatesEnabled();
      p.sichtbar = f->isVisible();
    }
    pausen.push_back(p);
    VirtuelleUhr::schlafe(h);
  }
};

// Expected pauses: 2 hundredths after the empty list is made and after each of the 3 entries, with
// updates off and the window not yet shown. Then 5 hundredths with updates back on and the window
// hidden.
TEST(ListboxFenster, PausesWhileFillingWithUpdatesSuspendedAndBeforeItGoes) {
  Umgebung u;
  ProtokollUhr uhr;
  plat::process::UhrWechsel wechsel(uhr);
  sobald_offen([](TzDialog& f) {
    // Updates are on again by the time the window is open and active.
    EXPECT_TRUE(f.updatesEnabled());
    taste(Qt::Key_Return);
  });
  std::string cFormName;
  EXPECT_EQ(ListboxFenster(liste(kFormulare), &u.besitzer, cFormName), 1);
  // 20 ms after the list is made and after each entry; 50 ms once the
  // window is modeless again, before it is destroyed.
  using P = ProtokollUhr::Pause;
  EXPECT_EQ(uhr.pausen, (std::vector<P>{{2, 0, false, false},
                                        {2, 1, false, false},
                                        {2, 2, false, false},
                                        {2, 3, false, false},
                                        {5, 3, true, false}}));
}

// "Rechnung – Kopie" contains U+2013, which code page 850 cannot hold. The entry is shown but
// disabled, and the mark starts on entry 2. Up cannot move onto the disabled entry, so Enter still
// chooses 2. One message names entry 1 and the character.
TEST(ListboxFenster, AnEntryWithACharacterOutsideCodePage850CannotBeChosen) {
  Umgebung u;
  const std::vector<std::string> zeilen = {cp1252("Rechnung – Kopie"), cp1252("Rechnung")};
  QString gezeigt;
  sobald_offen([&](TzDialog& f) {
    auto* l = f.zeichenflaeche()->findChild<QListWidget*>();
    gezeigt = l->item(0)->text();
    EXPECT_EQ(l->currentRow(), 1);  // the first entry that can be chosen is marked
    EXPECT_FALSE(l->item(0)->flags().testFlag(Qt::ItemIsEnabled));
    taste(Qt::Key_Up);
    taste(Qt::Key_Return);
  });
  std::string cFormName;
  EXPECT_EQ(ListboxFenster(liste(zeilen), &u.besitzer, cFormName), 2);
  EXPECT_EQ(cFormName, "Rechnung");
  EXPECT_EQ(gezeigt, QString::fromUtf8("Rechnung – Kopie"));
  ASSERT_EQ(u.benutzer.meldungen().size(), 1u);
  EXPECT_NE(u.benutzer.meldungen()[0].find("Eintrag 1 "), std::string::npos);
  EXPECT_NE(u.benutzer.meldungen()[0].find("U+2013"), std::string::npos);
}

// The base SkriptBenutzer answers from its queue in order. 2 chooses button 2 and sets "!". 0 is
// Esc and sets "ESC". 3 chooses list entry 3 and stores its text in cp850. The final 0 empties
// cFormName. protokoll() holds one record per answered choice; record 2 is the first list choice.
TEST(Auswahlfenster, AnswersGivenAheadChooseWithoutAWindow) {
  plat::ui::SkriptBenutzer benutzer;
  plat::ui::BenutzerWechsel wechsel(benutzer);
  plat::rt::Rahmen host;
  host.erzeuge("cString", Value(""));
  auto cString = [] { return plat::rt::finde_variable("cString")->text(); };

  benutzer.waehle(2);
  benutzer.waehle(0);
  benutzer.waehle(3);
  benutzer.waehle(0);
  EXPECT_EQ(ButtonFenster(liste(kBriefe)), 2);
  EXPECT_EQ(cString(), "!");
  EXPECT_EQ(ButtonFenster(liste(kBriefe)), 0);
  EXPECT_EQ(cString(), "ESC");
  std::string cFormName = "vorher";
  EXPECT_EQ(ListboxFenster(liste(kFormulare), nullptr, cFormName), 3);
  EXPECT_EQ(cFormName, cp850("Friedhofsantrag Hürth"));
  EXPECT_EQ(cString(), "!");
  EXPECT_EQ(ListboxFenster(liste(kFormulare), nullptr, cFormName), 0);
  EXPECT_EQ(cFormName, "");
  EXPECT_EQ(cString(), "ESC");
  ASSERT_EQ(benutzer.protokoll().size(), 4u);
  EXPECT_EQ(benutzer.protokoll()[2].text, "ListboxFenster 3");
  EXPECT_EQ(benutzer.protokoll()[2].titel, cp850(kListboxFensterTitel));

  // No answer left, or one that names no entry: an error that names the window.
  try {
    // The queue is empty by now, so KeineWahl is thrown and its text names the window.
    ListboxFenster(liste(kFormulare), nullptr, cFormName);
    ADD_FAILURE() << "no error";
  } catch (const plat::ui::KeineWahl& e) {
    EXPECT_NE(std::string(e.what()).find("ListboxFenster"), std::string::npos) << e.what();
  }
  // An answer of 5 for 4 entries also fails with KeineWahl, and the text gives the entry count.
  benutzer.waehle(5);
  try {
    ButtonFenster(liste(kBriefe));
    ADD_FAILURE() << "no error";
  } catch (const plat::ui::KeineWahl& e) {
    EXPECT_NE(std::string(e.what()).find("ButtonFenster"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("4 Eintr"), std::string::npos) << e.what();
  }
  // An entry that cannot be held is not chosen by a script either.
  benutzer.waehle(1);
  // The script's answer 1 names the only entry, which cannot be held in code page 850, so the
  // driver fails with a runtime error instead of choosing it.
  EXPECT_THROW(ListboxFenster(liste({cp1252("Rechnung – Kopie")}), nullptr, cFormName),
               plat::rt::Laufzeitfehler);
  // Not a list of entries.
  benutzer.waehle(1);
  // A plain string instead of a list of entries fails with a runtime error before any choice is
  // made.
  EXPECT_THROW(ButtonFenster(Value("Brief")), plat::rt::Laufzeitfehler);
}

}  // namespace
}  // namespace docgen
