#include "einvoice/fenster_menue.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "einvoice/eingang_aktionen.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace einvoice {
namespace {

// Alt+letter as the window's loop codes it: 327680 + the capital letter.
constexpr int kAltTaste = 327680;

// A menu entry of Main's: its name, its text with the mnemonic, and the key
// it shows, which the window's loop takes itself (the Alt keys and Esc).
struct Eintrag {
  const char* name;
  const char* text;
  const char* taste;
};

QAction* eintrag(QMenu* m, const Eintrag& e, std::function<void()> befehl) {
  QAction* a =
      m->addAction(QString::fromUtf8(e.text) + QLatin1Char('\t') + QString::fromUtf8(e.taste));
  a->setObjectName(QString::fromUtf8(e.name));
  QObject::connect(a, &QAction::triggered, m, std::move(befehl));
  return a;
}

}  // namespace

void baue_menueleiste(Eingabefenster& e, Fensterbefehle befehle) {
  TzDialog& d = *e.oDlg;
  QMenuBar* leiste = d.menueleiste();
  auto menue = [&](const char* titel, const char* name) {
    QMenu* m = leiste->addMenu(QString::fromUtf8(titel));
    m->setObjectName(QString::fromUtf8(name));
    m->setFont(leiste->font());  // as the bar and the window's controls
    return m;
  };

  QMenu* datei = menue("&Datei", "menue_datei");
  datei->addAction(aktion(e, "eingang_anzeigen"));
  datei->addAction(aktion(e, "anhaenge_speichern"));
  datei->addSeparator();
  eintrag(datei, {"beenden", "&Beenden", "Esc"}, std::move(befehle.beenden));

  QMenu* rechnung = menue("&Rechnung", "menue_rechnung");
  eintrag(rechnung, {"schreiben", "Rechnung &schreiben", "Alt+X"}, std::move(befehle.schreiben));
  eintrag(rechnung, {"beschreibung", "Arbeits&beschreibung bearbeiten…", "Alt+T"},
          std::move(befehle.beschreibung));
  rechnung->addSeparator();
  for (const char* name : {"lesbare_pdf", "hybrid_pdf", "per_mail"}) {
    rechnung->addAction(aktion(e, name));
  }

  // "Hilfe" has its mnemonic on the i: Alt+H is the hybrid's.
  QMenu* hilfe = menue("H&ilfe", "menue_hilfe");
  TzDialog* fenster = &d;
  QAction* ueber = hilfe->addAction(QStringLiteral("Ü&ber das Programm…"));
  ueber->setObjectName(QStringLiteral("ueber"));
  QObject::connect(ueber, &QAction::triggered, hilfe, [fenster] {
    plat::ui::benutzer().meldung(
        plat::text::cp850(kEingabeTitel) + "\n" +
            plat::text::cp850("E-Rechnungen im Format XRechnung 3.0 schreiben, eingehende "
                              "E-Rechnungen lesen und prüfen.\nVersion ") +
            BT_VERSION,
        plat::text::cp850("Über das Programm"), fenster);
  });
}

bool taste_des_fensters(const Eingabefenster& e, int code) {
  const int buchstabe = code - kAltTaste;
  if (buchstabe < Qt::Key_A || buchstabe > Qt::Key_Z) return false;
  const QKeySequence taste(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(buchstabe)));
  for (QPushButton* k : e.oDlg->zeichenflaeche()->findChildren<QPushButton*>()) {
    if (QKeySequence::mnemonic(k->text()) == taste) {
      k->click();  // a disabled button does nothing
      return true;
    }
  }
  QMenuBar* leiste = e.oDlg->menueleiste();
  for (QAction* m : leiste->actions()) {
    if (m->isEnabled() && QKeySequence::mnemonic(m->text()) == taste) {
      leiste->setActiveAction(m);  // opens the menu
      return true;
    }
  }
  return false;
}

}  // namespace einvoice
