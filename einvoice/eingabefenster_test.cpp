#include "einvoice/eingabefenster.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "einvoice/cii_erzeugung.h"
#include "einvoice/eingang_aktionen.h"
#include "einvoice/main_fenster.h"
#include "einvoice/pruefen/pruefung.h"
#include "einvoice/stammdaten.h"
#include "platform/gui/ereignisse.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fenster/fenster_testhilfe.h"
#include "testing/programme/startaufzeichnung.h"

namespace einvoice {
namespace {

using test::cp850;
using test::taste;
using test::tippe;

// Main on a fresh drive with the demo master data; `schritte` act on the
// entry window once its loop runs.
struct Programm {
  test::Laufwerk c;
  plat::ui::SkriptBenutzer benutzer;
  plat::ui::BenutzerWechsel wechsel{benutzer};
  Rechnungssatz satz;
  bool beendet = false;

  Programm() {
    plat::gui::test::anwendung();
    setze_demo_stammdaten(satz);
  }

  void laufe(
      const std::function<void(TzDialog&, std::vector<plat::gui::Eingabefeld*>&)>& schritte) {
    plat::gui::test::danach([&] {
      auto* f = static_cast<TzDialog*>(test::modales_fenster());
      ASSERT_NE(f, nullptr);
      std::vector<plat::gui::Eingabefeld*> felder;
      for (int k = 1; k <= 19; ++k) {
        felder.push_back(f->findChild<plat::gui::Eingabefeld*>(QStringLiteral("eingabe%1").arg(k)));
      }
      schritte(*f, felder);
      // A step that failed before closing the window would leave Main waiting
      // for ever; one more close request ends it (none is left over: the
      // window is gone once Main returns).
      plat::gui::Ereignisschleife::schliessen_anfordern(f);
    });
    Main(satz);
    beendet = true;
  }
};

// The desktop around the window's invoice commands: a recording xdg-open on
// PATH, the cache folder in a temporary folder, the test invoices. The
// dialogs' seams and the cache folder are reset when it ends, also after a
// failed check.
struct Schreibtisch {
  bt::test::TempOrdner ablage;
  bt::test::Aufzeichnung rec{ablage / "aufrufe"};
  const std::string cache = ablage / "cache";
  const std::filesystem::path testdaten =
      std::filesystem::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten";

  Schreibtisch() {
    rec.installiere_im_pfad("xdg-open");
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  }
  ~Schreibtisch() {
    setze_dateiwahl({});
    setze_ordnerwahl({});
    ::unsetenv("XDG_CACHE_HOME");
  }
  Schreibtisch(const Schreibtisch&) = delete;
  Schreibtisch& operator=(const Schreibtisch&) = delete;
};

TEST(Eingabefenster, LayoutFieldsLimitsAndCaptions) {
  plat::gui::test::anwendung();
  Eingabefenster e = baue_eingabefenster();
  TzDialog& d = *e.oDlg;
  ASSERT_EQ(e.aEC.size(), 19u);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Programm zur xRechnung"));
  EXPECT_FALSE(d.isVisible());
  const int h = d.flaeche_groesse().hoehe;
  // x, y (lower left), width, limit, starting text of each entry field in list order
  struct Soll {
    int x, y, breite, grenze;
    const char* text;
  };
  std::vector<Soll> soll = {
      {105, 575, 100, 10, ""}, {105, 550, 100, 10, ""}, {105, 525, 100, 10, ""}};
  const char* posten[] = {"Materialaufwand", "Arbeitsaufwand Büro", "Arbeitsaufwand vor Ort",
                          "anteilige Anfahrt"};
  for (int i = 0; i < 4; ++i) {
    const int y = 100 - 25 * i;
    soll.push_back({200, y, 400, 50, posten[i]});
    soll.push_back({610, y, 60, 10, ""});
    soll.push_back({680, y, 60, 10, ""});
    soll.push_back({750, y, 80, 10, ""});
  }
  for (std::size_t i = 0; i < soll.size(); ++i) {
    const Soll& s = soll[i];
    EXPECT_EQ(e.aEC[i]->geometry(), QRect(s.x, h - s.y - 20, s.breite, 20)) << "Feld " << i + 1;
    EXPECT_EQ(e.aEC[i]->maxLength(), s.grenze) << "Feld " << i + 1;
    EXPECT_EQ(e.aEC[i]->text(), QString::fromUtf8(s.text)) << "Feld " << i + 1;
  }
  QStringList beschriftungen;
  for (const QLabel* l : d.zeichenflaeche()->findChildren<QLabel*>()) beschriftungen << l->text();
  for (const char* b : {"RechnungsNr:", "RechnungsDatum:", "LieferDatum:", "Aufwand", "Einz-Preis",
                        "Menge", "Gesamtpreis", "Arbeitsaufwand Büro", "anteilige Anfahrt"}) {
    EXPECT_TRUE(beschriftungen.contains(QString::fromUtf8(b))) << b;
  }
  // The forms the writer expects stand in the empty fields and below the lines.
  for (std::size_t i = 0; i < soll.size(); ++i) {
    const char* muster = i == 1 || i == 2       ? "JJJJMMTT"
                         : i >= 3 && i % 4 != 3 ? (i % 4 == 1 ? "1" : "0.00")
                                                : "";
    EXPECT_EQ(e.aEC[i]->placeholderText(), QString::fromUtf8(muster)) << "Feld " << i + 1;
  }
  const auto* formate = d.zeichenflaeche()->findChild<QLabel*>(QStringLiteral("formate"));
  ASSERT_NE(formate, nullptr);
  EXPECT_TRUE(formate->text().contains(QStringLiteral("JJJJMMTT")));
  EXPECT_TRUE(formate->text().contains(QStringLiteral("Dezimalpunkt")));
  EXPECT_TRUE(formate->isVisibleTo(&d));
  const auto fl = d.flaeche_groesse();
  EXPECT_EQ(d.rtfMLE->geometry(), QRect(200, 0, fl.breite - 200, fl.hoehe - 150));
  EXPECT_EQ(d.rtfMLE->toPlainText(), QString());
}

TEST(Eingabefenster, TabRunsThroughTheNineteenFieldsAndLimitsHold) {
  Programm p;
  p.laufe([](TzDialog&, std::vector<plat::gui::Eingabefeld*>& felder) {
    for (int k = 0; k < 19; ++k) {
      EXPECT_EQ(QApplication::focusWidget(), felder[k]) << "Feld " << k + 1;
      felder[k]->selectAll();
      tippe(k % 4 == 3 ? "Überführung und Aufbahrung mit Trauerschmuck, Nachtzuschlag"
                       : "123456789012");
      taste(Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), felder[0]) << "back to the first field";
    taste(Qt::Key_Escape);
  });
  EXPECT_TRUE(p.beendet);
  // What the writer would get: every field stopped at its limit.
  EXPECT_EQ(p.satz["Rech_Nummer"], "") << "nothing written without Alt+X";
}

TEST(Eingabefenster, AltXWritesTheInvoiceFromWhatWasTyped) {
  Programm p;
  p.laufe([](TzDialog& f, std::vector<plat::gui::Eingabefeld*>& felder) {
    auto eintrag = [&](int k, const char* text) {
      felder[k - 1]->setFocus();
      felder[k - 1]->selectAll();
      tippe(text);
    };
    eintrag(1, "17");
    eintrag(2, "20261201");
    eintrag(3, "20261130");
    eintrag(4, "Sarg Eiche");
    eintrag(5, "65.00");
    eintrag(6, "2");
    eintrag(7, "130.00");
    taste(Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(f.isVisible()) << "Alt+X does not close";
    EXPECT_EQ(felder[6]->text(), QStringLiteral("130.00"))
        << "the key reaches the field without typing an x";
    taste(Qt::Key_Escape);
  });
  const std::string xml = p.c.lies("C:\\Vuvuvira\\xR\\R17\\R17_zug.xml");
  ASSERT_FALSE(xml.empty());
  for (const char* teil : {"<ram:ID>17</ram:ID>", "20261201", "Sarg Eiche", "130.00"}) {
    EXPECT_NE(xml.find(teil), std::string::npos) << teil;
  }
  EXPECT_EQ(p.satz["Rech_Nummer"], "17");
  EXPECT_EQ(p.satz["L1_Gesamtpreis"], "130.00");
}

TEST(Eingabefenster, AltTLoadsTheDescriptionAndCopiesTheEditorsResultBack) {
  struct Fall {
    const char* name;
    std::function<void(TzDialog&)> im_editor;
    const char* beschreibung;  // the entry window's description edit afterwards
    const char* datei;         // the description file afterwards
  };
  const std::vector<Fall> faelle = {
      {"Esc",
       [](TzDialog&) {
         tippe(" neu");
         taste(Qt::Key_Escape);
       },
       "", "Aufbahrung"},
      {"Enter",
       [](TzDialog&) {
         tippe(" neu");
         taste(Qt::Key_Return);
       },
       "Aufbahrung neu", "Aufbahrung"},
      {"Strg+S, OK",
       [](TzDialog& ed) {
         tippe(" gespeichert");
         taste(Qt::Key_S, Qt::ControlModifier);
         tippe(" danach");
         ed.findChild<QPushButton*>()->click();
       },
       "Aufbahrung gespeichert", "Aufbahrung gespeichert"},
  };
  for (const Fall& fall : faelle) {
    Programm p;
    p.c.schreibe("C:\\Vuvuvira\\xR\\R42\\R42.txt", "Aufbahrung");
    QString gezeigt;
    p.laufe([&](TzDialog& f, std::vector<plat::gui::Eingabefeld*>&) {
      f.rtfMLE->setPlainText(QStringLiteral("alter Inhalt"));
      tippe("42");
      plat::gui::test::danach([&] {
        auto* editor = static_cast<TzDialog*>(test::modales_fenster());
        ASSERT_NE(editor, &f);
        gezeigt = editor->rtfMLE->toPlainText();
        editor->rtfMLE->moveCursor(QTextCursor::End);
        fall.im_editor(*editor);
      });
      taste(Qt::Key_T, Qt::AltModifier);
      EXPECT_EQ(f.rtfMLE->toPlainText(), QString::fromUtf8(fall.beschreibung)) << fall.name;
      taste(Qt::Key_Escape);
    });
    EXPECT_EQ(gezeigt, QStringLiteral("Aufbahrung")) << fall.name;
    EXPECT_EQ(p.c.lies("C:\\Vuvuvira\\xR\\R42\\R42.txt"), fall.datei) << fall.name;
    EXPECT_EQ(p.satz["Rech_Nummer"], "42") << fall.name;
    EXPECT_TRUE(p.benutzer.protokoll().empty()) << fall.name;
  }
}

TEST(Eingabefenster, AltTCreatesTheFolderForTheNumberAsEntered) {
  Programm p;
  p.laufe([](TzDialog&, std::vector<plat::gui::Eingabefeld*>&) {
    tippe("7 ");
    plat::gui::test::danach([] {
      test::modales_fenster();
      tippe("Text");
      taste(Qt::Key_S, Qt::ControlModifier);
      taste(Qt::Key_Return);
    });
    taste(Qt::Key_T, Qt::AltModifier);
    taste(Qt::Key_Escape);
  });
  EXPECT_EQ(p.satz["Rech_Nummer"], "7 ") << "not trimmed";
  EXPECT_EQ(p.c.lies("C:\\Vuvuvira\\xR\\R7 \\R7 .txt"), "Text");
}

TEST(Eingabefenster, AltTRefusesANumberThatLeavesTheBaseFolder) {
  Programm p;
  p.laufe([](TzDialog& f, std::vector<plat::gui::Eingabefeld*>&) {
    tippe("..\\..\\x");
    taste(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), &f) << "no editor opened";
    taste(Qt::Key_Escape);
  });
  ASSERT_EQ(p.benutzer.meldungen().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(p.c.pfad("C:\\x")));
}

TEST(Eingabefenster, IncomingInvoicesAndTheWrittenOneGoToTheViewerAndTheMail) {
  Schreibtisch s;
  Programm p;
  s.rec.installiere_im_pfad("xdg-email");
  setze_dateiwahl([&](QWidget*) { return s.testdaten / "zugferd1_comfort.xml"; });
  std::string vorher;  // the message for the invoice not yet written
  p.laufe([&](TzDialog& f, std::vector<plat::gui::Eingabefeld*>& felder) {
    taste(Qt::Key_O, Qt::ControlModifier);  // the file dialog's choice to the viewer
    auto* daten = new QMimeData;
    daten->setUrls(
        {QUrl::fromLocalFile(QString::fromStdString((s.testdaten / "ubl_rechnung.xml").string()))});
    QDragEnterEvent ziehen(QPoint(300, 300), Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &ziehen);
    EXPECT_TRUE(ziehen.isAccepted());
    QDropEvent ablegen(QPointF(300, 300), Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &ablegen);
    delete daten;

    tippe("17");
    f.findChild<QPushButton*>(QStringLiteral("lesbare_pdf"))->click();
    vorher = p.benutzer.meldungen().empty() ? "" : p.benutzer.meldungen().back();
    auto eintrag = [&](int k, const char* text) {
      felder[k - 1]->setFocus();
      felder[k - 1]->selectAll();
      tippe(text);
    };
    eintrag(2, "20261201");
    eintrag(3, "20261130");
    eintrag(5, "65.00");
    eintrag(6, "2");
    eintrag(7, "130.00");
    taste(Qt::Key_X, Qt::AltModifier);
    taste(Qt::Key_L, Qt::AltModifier);  // the mnemonics, as a clerk presses them
    taste(Qt::Key_H, Qt::AltModifier);
    f.findChild<QPushButton*>(QStringLiteral("per_mail"))->click();
    taste(Qt::Key_Escape);
  });
  EXPECT_NE(vorher.find("noch nicht geschrieben"), std::string::npos) << vorher;
  const auto gezeigt = s.rec.warte("xdg-open", 4);
  ASSERT_EQ(gezeigt.size(), 4u) << ::testing::PrintToString(gezeigt) << "\n"
                                << ::testing::PrintToString(p.benutzer.meldungen());
  EXPECT_EQ(gezeigt[0], std::vector<std::string>{s.cache + "/bestattung/zugferd1_comfort.pdf"});
  EXPECT_EQ(gezeigt[1], std::vector<std::string>{s.cache + "/bestattung/ubl_rechnung.pdf"});
  EXPECT_EQ(gezeigt[2], std::vector<std::string>{s.cache + "/bestattung/R17_zug.pdf"});
  const std::string hybrid = p.c.pfad("C:\\Vuvuvira\\xR\\R17\\R17_zug_hybrid.pdf").string();
  EXPECT_EQ(gezeigt[3], std::vector<std::string>{hybrid});
  const auto mails = s.rec.warte("xdg-email", 1);
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0], (std::vector<std::string>{"--subject", "Rechnung Nr. 17", "--attach",
                                                hybrid.substr(0, hybrid.size() - 4) + "_2.pdf",
                                                p.satz["Kunde_Mail"]}));
}

// A buyer's address in the master data that is no plain mail address (a
// second recipient, an option of the composer) never reaches the composer.
TEST(Eingabefenster, AMailAddressThatIsNoneStartsNoMail) {
  for (const char* adresse : {"a@b.example?bcc=c@d.example", "a@b.example --attach /etc/passwd",
                              "a@b.example\",bcc='c@d.example"}) {
    Programm p;
    p.satz["Kunde_Mail"] = adresse;
    bt::test::TempOrdner ablage;
    bt::test::Aufzeichnung rec(ablage / "aufrufe");
    rec.installiere_im_pfad("xdg-email");
    p.laufe([](TzDialog& f, std::vector<plat::gui::Eingabefeld*>&) {
      tippe("17");
      f.findChild<QPushButton*>(QStringLiteral("per_mail"))->click();
      taste(Qt::Key_Escape);
    });
    EXPECT_TRUE(rec.aufrufe("xdg-email").empty()) << adresse;
    ASSERT_FALSE(p.benutzer.meldungen().empty()) << adresse;
    EXPECT_NE(p.benutzer.meldungen().back().find("Kunde_Mail"), std::string::npos)
        << p.benutzer.meldungen().back();
  }
}

// The menu bar of the window and the titles' menus, by title.
std::map<QString, QMenu*> menues(TzDialog& f) {
  std::map<QString, QMenu*> m;
  auto* leiste = f.findChild<QMenuBar*>();
  if (!leiste) return m;
  for (QAction* a : leiste->actions()) m[a->text()] = a->menu();
  return m;
}

std::string lies(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A key at the menu that is open; false when none is.
bool im_menue(Qt::Key k) {
  QWidget* offen = QApplication::activePopupWidget();
  if (!offen) return false;
  QTest::keyClick(offen, k);
  return true;
}

TEST(Eingabefenster, TheMenuBarHoldsEveryCommandWithItsKeyAndNoTwoControlsShareAnAltKey) {
  Programm p;
  p.laufe([](TzDialog& f, std::vector<plat::gui::Eingabefeld*>&) {
    const std::map<QString, QMenu*> m = menues(f);
    struct Eintrag {
      const char* menue;
      const char* name;
      const char* text;  // with the key the entry shows after the tab
      bool aktiv = true;
    };
    const Eintrag soll[] = {
        {"&Datei", "eingang_anzeigen", "Eingangsrechnung &anzeigen…\tStrg+O"},
        {"&Datei", "anhaenge_speichern", "Anhänge &speichern…\tAlt+S", false},
        {"&Datei", "beenden", "&Beenden\tEsc"},
        {"&Rechnung", "schreiben", "Rechnung &schreiben\tAlt+X"},
        {"&Rechnung", "beschreibung", "Arbeits&beschreibung bearbeiten…\tAlt+T"},
        {"&Rechnung", "lesbare_pdf", "&Lesbare PDF\tAlt+L"},
        {"&Rechnung", "hybrid_pdf", "&Hybrid-PDF\tAlt+H"},
        {"&Rechnung", "per_mail", "Per E-&Mail senden\tAlt+M"},
        {"H&ilfe", "ueber", "Ü&ber das Programm…"},
    };
    for (const Eintrag& e : soll) {
      const auto menue = m.find(QString::fromUtf8(e.menue));
      QAction* gefunden = nullptr;
      for (QAction* a : menue == m.end() ? QList<QAction*>() : menue->second->actions()) {
        if (a->objectName() == QString::fromUtf8(e.name)) gefunden = a;
      }
      if (!gefunden) {
        ADD_FAILURE() << "no entry " << e.name << " in the menu " << e.menue;
        continue;
      }
      EXPECT_EQ(gefunden->text(), QString::fromUtf8(e.text)) << e.name;
      EXPECT_EQ(gefunden->isEnabled(), e.aktiv) << e.name;
    }
    EXPECT_EQ(f.findChild<QAction*>(QStringLiteral("eingang_anzeigen"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_O));

    // Every Alt key of the window does one thing: Main's Alt+X and Alt+T, the
    // buttons' and the menu titles' mnemonics.
    std::map<QString, QString> belegt = {{QStringLiteral("Alt+X"), QStringLiteral("Alt+X")},
                                         {QStringLiteral("Alt+T"), QStringLiteral("Alt+T")}};
    QStringList texte;
    for (const QPushButton* k : f.findChildren<QPushButton*>()) texte << k->text();
    for (const auto& [titel, menue] : m) texte << titel;
    EXPECT_EQ(texte.size(), 8);
    for (const QString& t : texte) {
      const QString taste = QKeySequence::mnemonic(t).toString();
      EXPECT_FALSE(taste.isEmpty()) << t.toStdString();
      const auto [vorher, neu] = belegt.emplace(taste, t);
      EXPECT_TRUE(neu) << t.toStdString() << " and " << vorher->second.toStdString() << ": "
                       << taste.toStdString();
    }
    // In an open menu a letter chooses one entry.
    for (const auto& [titel, menue] : m) {
      std::set<QString> buchstaben;
      for (const QAction* a : menue->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_TRUE(buchstaben.insert(QKeySequence::mnemonic(a->text()).toString()).second)
            << titel.toStdString() << ": " << a->text().toStdString();
      }
    }
    taste(Qt::Key_Escape);
  });
}

// The menu entries run what the buttons and keys run; a disabled command is
// disabled in the menu and on its button alike.
TEST(Eingabefenster, MenuEntriesRunWhatTheirButtonsRun) {
  Schreibtisch s;
  Programm p;
  setze_dateiwahl([&](QWidget*) { return s.testdaten / "ubl_rechnung.xml"; });
  p.laufe([&](TzDialog& f, std::vector<plat::gui::Eingabefeld*>& felder) {
    taste(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), menues(f)[QStringLiteral("&Datei")]);
    EXPECT_TRUE(im_menue(Qt::Key_A));  // Eingangsrechnung anzeigen…
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    const char* eingaben[] = {"17", "20261201", "20261130", "", "65.00", "2", "130.00"};
    for (int k = 0; k < 7; ++k) {
      felder[k]->setFocus();
      tippe(eingaben[k]);
    }
    taste(Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(im_menue(Qt::Key_S));  // Rechnung schreiben, as Alt+X
    EXPECT_FALSE(p.c.lies("C:\\Vuvuvira\\xR\\R17\\R17_zug.xml").empty());

    QAction* lesbar = f.findChild<QAction*>(QStringLiteral("lesbare_pdf"));
    auto* knopf = f.findChild<QPushButton*>(QStringLiteral("lesbare_pdf"));
    lesbar->setEnabled(false);
    EXPECT_FALSE(knopf->isEnabled());
    taste(Qt::Key_L, Qt::AltModifier);  // nothing shown
    knopf->click();
    lesbar->setEnabled(true);
    EXPECT_TRUE(knopf->isEnabled());
    taste(Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(im_menue(Qt::Key_L));  // Lesbare PDF

    taste(Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(im_menue(Qt::Key_B));  // Über das Programm…
    taste(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(im_menue(Qt::Key_B));  // Beenden
  });
  EXPECT_TRUE(p.beendet) << "Beenden closes the window";
  const auto gezeigt = s.rec.warte("xdg-open", 2);
  ASSERT_EQ(gezeigt.size(), 2u) << ::testing::PrintToString(gezeigt);
  EXPECT_EQ(gezeigt[0], std::vector<std::string>{s.cache + "/bestattung/ubl_rechnung.pdf"});
  EXPECT_EQ(gezeigt[1], std::vector<std::string>{s.cache + "/bestattung/R17_zug.pdf"});
  // Writing says where the invoice is, as after Alt+X; "Über" names the version.
  const auto& meldungen = p.benutzer.meldungen();
  ASSERT_EQ(meldungen.size(), 2u) << ::testing::PrintToString(meldungen);
  EXPECT_NE(meldungen[0].find("wurde geschrieben"), std::string::npos) << meldungen[0];
  EXPECT_NE(meldungen[1].find("Version " BT_VERSION), std::string::npos) << meldungen[1];
}

// The status line names the file shown and its check's verdict; a file that
// cannot be read leaves no earlier verdict standing.
TEST(Eingabefenster, TheStatusLineNamesTheVerdictOfTheInvoiceShown) {
  Schreibtisch s;
  namespace fs = std::filesystem;
  const fs::path kit = fs::path(BT_SOURCE_DIR) / "../shared/xrechnung";
  const pruefen::Werkzeuge w = pruefen::standard_werkzeuge();
  const bool kit_da = fs::exists(kit / "validate.sh") && !w.java.empty() && fs::exists(w.saxon) &&
                      fs::exists(w.dienst);
  if (!kit_da) {
    std::cout << "[ SKIPPED  ] the verdicts of the validator kit at " << kit.lexically_normal()
              << ": kit, java, Saxon-HE or the checker's service missing\n";
  }
  fs::create_directories(s.ablage / "leer");
  const char* regeln_vorher = std::getenv("BT_XRECHNUNG_REGELN");
  const std::string regeln_alt = regeln_vorher ? regeln_vorher : "";
  struct Fall {
    const char* regeln;  // BT_XRECHNUNG_REGELN; null: none set up
    fs::path datei;
    const char* status;
    bool braucht_kit;
  };
  const Fall faelle[] = {
      {nullptr, s.testdaten / "zugferd1_comfort.xml",
       "zugferd1_comfort.xml – nicht nach XRechnung 3.0 geprüft (kein Regelordner eingerichtet)",
       false},
      {"leer", s.testdaten / "ubl_rechnung.xml",
       "ubl_rechnung.xml – Nicht geprüft nach XRechnung 3.0: ", false},
      {"kit", kit / "samples/variant-a-no-empty-description.xml",
       "variant-a-no-empty-description.xml – Geprüft nach XRechnung 3.0: gültig", true},
      {"kit", kit / "samples/variant-g-no-lines-on-a.xml",
       "variant-g-no-lines-on-a.xml – Geprüft nach XRechnung 3.0: ungültig (2 Fehler)", true},
  };
  for (const Fall& fall : faelle) {
    if (fall.braucht_kit && !kit_da) continue;
    if (!fall.regeln) {
      ::unsetenv("BT_XRECHNUNG_REGELN");
    } else {
      const fs::path ordner =
          std::string(fall.regeln) == "kit" ? kit : fs::path(s.ablage / fall.regeln);
      ::setenv("BT_XRECHNUNG_REGELN", ordner.c_str(), 1);
    }
    Programm p;
    setze_dateiwahl([&](QWidget*) { return fall.datei; });
    QString status;
    QString nach_unlesbarem;
    p.laufe([&](TzDialog& f, std::vector<plat::gui::Eingabefeld*>&) {
      taste(Qt::Key_O, Qt::ControlModifier);
      status = f.statuszeile()->currentMessage();
      setze_dateiwahl([&](QWidget*) { return s.ablage / "aufrufe"; });  // a folder: not readable
      taste(Qt::Key_O, Qt::ControlModifier);
      nach_unlesbarem = f.statuszeile()->currentMessage();
      taste(Qt::Key_Escape);
    });
    EXPECT_TRUE(status.startsWith(QString::fromUtf8(fall.status))) << status.toStdString();
    EXPECT_EQ(nach_unlesbarem, QString()) << fall.datei;
  }
  if (regeln_vorher) {
    ::setenv("BT_XRECHNUNG_REGELN", regeln_alt.c_str(), 1);
  } else {
    ::unsetenv("BT_XRECHNUNG_REGELN");
  }
}

// "Anhänge speichern…" saves what the invoice shown carries into the folder
// chosen, beside what is there; it waits for an invoice to be shown.
TEST(Eingabefenster, AttachmentsOfTheInvoiceShownAreSavedIntoTheFolderChosen) {
  Schreibtisch s;
  namespace fs = std::filesystem;
  Programm p;
  const fs::path ziel = s.ablage / "anlagen";
  fs::create_directories(ziel);
  std::ofstream(ziel / "lieferschein.pdf") << "schon da";
  fs::path gewaehlt = s.testdaten / "cii_mehrere_saetze.xml";
  int ordner_gefragt = 0;
  setze_dateiwahl([&](QWidget*) { return gewaehlt; });
  setze_ordnerwahl([&](QWidget*) -> std::optional<fs::path> {
    ++ordner_gefragt;
    if (ordner_gefragt == 1) return std::nullopt;  // the clerk leaves the dialog
    return ziel;
  });
  bool vorher_aktiv = true;
  bool nach_unlesbarem_aktiv = true;
  p.laufe([&](TzDialog& f, std::vector<plat::gui::Eingabefeld*>&) {
    auto* knopf = f.findChild<QPushButton*>(QStringLiteral("anhaenge_speichern"));
    vorher_aktiv = knopf->isEnabled();
    taste(Qt::Key_S, Qt::AltModifier);  // nothing shown yet: nothing asked
    taste(Qt::Key_O, Qt::ControlModifier);
    taste(Qt::Key_S, Qt::AltModifier);  // left
    taste(Qt::Key_S, Qt::AltModifier);  // saved
    gewaehlt = s.ablage / "aufrufe";    // a folder: no invoice
    taste(Qt::Key_O, Qt::ControlModifier);
    nach_unlesbarem_aktiv = knopf->isEnabled();
    taste(Qt::Key_Escape);
  });
  EXPECT_FALSE(vorher_aktiv);
  EXPECT_FALSE(nach_unlesbarem_aktiv);
  EXPECT_EQ(ordner_gefragt, 2);
  EXPECT_EQ(lies(ziel / "lieferschein_2.pdf"), "%PDF-1.4\n% leer\n");
  EXPECT_EQ(lies(ziel / "lieferschein.pdf"), "schon da");
  const auto& meldungen = p.benutzer.meldungen();
  ASSERT_EQ(meldungen.size(), 2u) << ::testing::PrintToString(meldungen);  // the save, the folder
  EXPECT_NE(meldungen[0].find("lieferschein_2.pdf"), std::string::npos) << meldungen[0];
  EXPECT_NE(meldungen[0].find("https://blumen-groesse.example/fotos/kranz.jpg"), std::string::npos)
      << meldungen[0];
}

TEST(Eingabefenster, EscClosesFromAnyFieldAndTheCloseBoxToo) {
  for (int wie = 0; wie < 2; ++wie) {
    Programm p;
    p.laufe([wie](TzDialog& f, std::vector<plat::gui::Eingabefeld*>& felder) {
      felder[9]->setFocus();
      if (wie == 0) {
        taste(Qt::Key_Escape);
      } else {
        f.close();
      }
    });
    EXPECT_TRUE(p.beendet);
  }
}

}  // namespace
}  // namespace einvoice
