// ListboxFenster: the entries in a list box in a modal window.
#include <QListWidget>
#include <optional>
#include <vector>

#include "docgen/drivers/auswahl_gemeinsam.h"
#include "docgen/drivers/auswahlfenster.h"
#include "einvoice/tzdialog.h"
#include "platform/gui/schrift.h"
#include "platform/gui/text_qt.h"
#include "platform/process/uhr.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
#include "platform/ui/benutzer.h"

namespace docgen {
namespace {

using plat::text::CodePage;

// One line of the list: its program text, or, when a character of the line
// has no place in code page 850, no text and what the window shows instead.
struct Zeile {
  // Set only when the whole line converts to code page 850. Empty marks an entry that cannot be
  // chosen.
  std::optional<std::string> text850;
  QString anzeige;
};

// Strict conversion first. On a ConversionError the line is converted lossily to UTF-8, only for
// display.
Zeile zeile_aus_1252(const std::string& zeile1252) {
  try {
    std::string t = plat::text::cp1252_to_cp850(zeile1252);
    QString anzeige = plat::gui::nach_qt(t);
    return {std::move(t), std::move(anzeige)};
  } catch (const plat::text::ConversionError&) {
    const std::string utf8 = plat::text::convert_lossy(zeile1252, CodePage::Cp1252, CodePage::Utf8);
    return {std::nullopt, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))};
  }
}

// The message naming the lines that cannot be chosen; empty when all can.
std::string meldung_unwaehlbar(const std::vector<Zeile>& zeilen) {
  std::string text;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    if (zeilen[i].text850) continue;
    std::string zeichen;
    const QString fremd = plat::gui::fremde_zeichen(zeilen[i].anzeige);
    // Each foreign character is written in hex with at least four digits and upper case, for
    // example "U+20AC".
    for (const char32_t c : fremd.toUcs4()) {
      if (!zeichen.empty()) zeichen += ", ";
      zeichen += QStringLiteral("U+%1")
                     .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                     .toUpper()
                     .toStdString();
    }
    // Entry numbers count from 1, matching the numbers the caller gets back.
    text += "Eintrag " + std::to_string(i + 1) + " (" +
            plat::text::convert_lossy(zeilen[i].anzeige.toStdString(), CodePage::Utf8,
                                      CodePage::Cp850) +
            ") enth\x84lt Zeichen, die das Programm nicht halten kann (" + zeichen + ").\r\n";
  }
  // An empty text means every line can be chosen, so no closing sentence is added.
  if (text.empty()) return text;
  return text +
         "Diese Eintr\x84ge lassen sich erst w\x84hlen, wenn die Zeichen im Verzeichnis "
         "ersetzt sind.";
}

// Returns the variable's number, or `sonst` when the variable is missing or not a number.
double zahl_der_variablen(const char* name, double sonst) {
  const plat::rt::Value* v = plat::rt::finde_variable(name);
  return v && v->ist_zahl() ? v->zahl() : sonst;
}

}  // namespace

// Returns the 1-based number of the chosen entry and its code page 850 text in cFormName, or 0
// with cFormName cleared and cString "ESC".
int ListboxFenster(const plat::rt::Value& aInditxt, QWidget* oDlg1, std::string& cFormName,
                   const plat::rt::Value& nBreite) {
  using namespace plat::gui;
  const std::string titel = plat::text::utf8_to_cp850(kListboxFensterTitel);
  std::vector<Zeile> zeilen;
  std::vector<std::string> texte;
  for (const std::string& z : auswahl::eintraege(aInditxt, "ListboxFenster")) {
    zeilen.push_back(zeile_aus_1252(z));
    // Unconvertible lines still get a lossy text, so `texte` stays aligned by index with `zeilen`.
    texte.push_back(zeilen.back().text850.value_or(
        plat::text::convert_lossy(z, CodePage::Cp1252, CodePage::Cp850)));
  }
  auto waehlbar = [&](int nummer) {
    return nummer >= 1 && nummer <= static_cast<int>(zeilen.size()) &&
           zeilen[static_cast<std::size_t>(nummer - 1)].text850.has_value();
  };
  if (const std::string m = meldung_unwaehlbar(zeilen); !m.empty())
    plat::ui::benutzer().meldung(m, "", auswahl::besitzer_fenster(oDlg1));

  // A preset choice skips the window: 0 acts as Esc, and the number of an unchoosable entry
  // throws.
  if (const auto wahl =
          plat::ui::benutzer().vorgegebene_wahl("ListboxFenster", titel, texte, oDlg1)) {
    if (*wahl == 0) {
      auswahl::setze_cString("ESC");
      cFormName.clear();
      return 0;
    }
    if (!waehlbar(*wahl)) {
      throw plat::rt::Laufzeitfehler("ListboxFenster: Eintrag " + std::to_string(*wahl) +
                                     " l\x84sst sich nicht w\x84hlen");
    }
    auswahl::setze_cString("!");
    cFormName = *zeilen[static_cast<std::size_t>(*wahl - 1)].text850;
    return *wahl;
  }
  auswahl::anzeige_noetig("ListboxFenster", titel);

  const Groesse besitzer = auswahl::besitzer_groesse(oDlg1);
  // The width is nBreite of the owner, or 0.6 when nBreite is empty or not a number, and the
  // height is 0.8 of the owner. An owner of 1000 by 800 gives 600 by 640 before pixel rounding.
  const double anteil = !nBreite.leer() && nBreite.ist_zahl() ? nBreite.zahl() : 0.6;
  const Groesse groesse{auswahl::pixel(besitzer.breite * anteil),
                        auswahl::pixel(besitzer.hoehe * 0.8)};
  einvoice::TzDialog fenster(nullptr, auswahl::besitzer_fenster(oDlg1),
                             auswahl::lage(besitzer, groesse), groesse, {}, true);
  fenster.setze_titel(titel);
  fenster.setze_taskleiste(true);
  fenster.setze_minimieren(false);
  fenster.setze_maximieren(false);
  // Filled out of sight: nothing is drawn until the list is complete.
  fenster.setUpdatesEnabled(false);
  fenster.setze_hintergrund(7);
  fenster.setFocus();

  const double nV = zahl_der_variablen("nV", 1);
  const int rand = auswahl::pixel(12 * nV);
  const int abzug = auswahl::pixel(20 * nV);
  const Groesse fl = fenster.flaeche_groesse();
  auto* liste = new QListWidget(fenster.zeichenflaeche());
  // The list sits rand in from the corner and is abzug smaller than the area, never negative. With
  // nV 1 and an area of 500 by 400, it sits at 12,12 and is 480 by 380.
  platziere(liste, {rand, rand}, {std::max(0, fl.breite - abzug), std::max(0, fl.hoehe - abzug)});
  if (const plat::rt::Value* f = plat::rt::finde_variable("cBFont"); f && f->ist_text())
    liste->setFont(schrift(f->text()));
  // The list fills at a visible pace; the pauses keep the other windows
  // painting and take no input.
  plat::process::uhr().schlafe(2);
  for (const Zeile& z : zeilen) {
    auto* eintrag = new QListWidgetItem(z.anzeige, liste);
    // With no flags the entry can be neither selected nor activated.
    if (!z.text850) eintrag->setFlags(Qt::NoItemFlags);
    plat::process::uhr().schlafe(2);
  }
  // The first entry that can be chosen becomes current. If there is none, no row is current, and
  // Enter gives waehle(0), which does nothing.
  for (int i = 1; i <= static_cast<int>(zeilen.size()); ++i) {
    if (waehlbar(i)) {
      liste->setCurrentRow(i - 1);
      break;
    }
  }
  fenster.setUpdatesEnabled(true);
  fenster.update();

  int ergebnis = 0;
  // Chooses the entry of that number, when it can be chosen: its text and number.
  auto waehle = [&](int nummer) {
    if (!waehlbar(nummer)) return false;
    cFormName = *zeilen[static_cast<std::size_t>(nummer - 1)].text850;
    ergebnis = nummer;
    Ereignisschleife::schliessen_anfordern(&fenster);
    return true;
  };
  // A double-click chooses through waehle alone. Only the Enter and F10 path also sets cString to
  // "!".
  QObject::connect(liste, &QListWidget::itemDoubleClicked, &fenster,
                   [&](QListWidgetItem* item) { waehle(liste->row(item) + 1); });

  // Only keyboard events are handled here. Returning false lets every other event and key go on as
  // usual.
  Ereignisschleife schleife(&fenster, [&](const Ereignis& e) {
    if (e.code != EREIGNIS_TASTATUR) return false;
    switch (e.p1) {
      case TASTE_ESC:
        auswahl::setze_cString("ESC");
        cFormName.clear();
        ergebnis = 0;
        Ereignisschleife::schliessen_anfordern(&fenster);
        return true;
      case TASTE_ENTER:
      case TASTE_F10:
        // On an entry that cannot be chosen the key does nothing.
        if (waehle(liste->currentRow() + 1)) auswahl::setze_cString("!");
        return true;
      default:
        return false;
    }
  });
  auswahl::modal_laufen(fenster, liste, schleife);
  plat::process::uhr().schlafe(5);
  // Stays 0 when the window is closed without Esc or a choice.
  return ergebnis;
}

}  // namespace docgen
