// ButtonFenster and ListboxFenster: the entries, the answer given ahead, the
// host variables cString and cFormName. The windows themselves are the choice
// seam's (platform/ui/auswahl.h; on Qt widgets/auswahl).
#include "docgen/drivers/button_listbox_fenster.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/runtime/laufzeitfehler.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/ui/auswahl.h"
#include "platform/ui/benutzer.h"
#include "platform/ui/wahl_tasten.h"

namespace docgen {
namespace {

using plat::text::CodePage;
using plat::ui::Gewaehlt;

// The texts of the list argument (other values as their text); no value
// gives no entries. Anything else is an error of the caller.
std::vector<std::string> eintraege(const plat::rt::Value& liste, const char* funktion) {
  std::vector<std::string> r;
  if (liste.ist_nil()) return r;
  if (!liste.ist_liste()) {
    throw plat::rt::Laufzeitfehler(
        std::string(funktion) +
        plat::text::cp850(": die Einträge müssen eine Liste von Texten sein"));
  }
  for (const plat::rt::Value& v : *liste.liste())
    r.push_back(v.ist_text() ? v.text() : plat::rt::als_text(v));
  return r;
}

// Sets the host variable cString (created where the host keeps its variables
// when none is visible).
void setze_cString(const char* wert) { plat::rt::setze_variable("cString", plat::rt::Value(wert)); }

// One line of the list: its program text, or none when a character of the
// line has no place in code page 850; and the line as shown, in UTF-8.
struct Zeile {
  std::optional<std::string> text850;
  std::string anzeige;
};

// `anzeige` uses a lossy conversion, so every line can be shown. Only the strict conversion can
// throw, and its failure leaves `text850` empty, which marks the line as unchoosable.
Zeile zeile_aus_1252(const std::string& zeile1252) {
  const std::string anzeige =
      plat::text::convert_lossy(zeile1252, CodePage::Cp1252, CodePage::Utf8);
  try {
    return {plat::text::cp1252_to_cp850(zeile1252), anzeige};
  } catch (const plat::text::ConversionError&) {
    return {std::nullopt, anzeige};
  }
}

// The distinct characters of a UTF-8 text that code page 850 cannot hold, in
// order of first appearance, as "U+2013, U+20AC".
std::string fremde_zeichen(const std::string& utf8) {
  std::vector<std::string> gesehen;
  std::string r;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The sequence length is read from the lead byte. A stray continuation byte counts as 2, and
    // substr clips at the end of the text.
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    const std::string zeichen = utf8.substr(i, n);
    i += n;
    if (plat::text::fits_cp850(zeichen)) continue;
    bool schon = false;
    // A character already listed is skipped, so each one is named once per line.
    for (const std::string& g : gesehen) schon = schon || g == zeichen;
    if (schon) continue;
    gesehen.push_back(zeichen);
    // For example, "€" is E2 82 AC, so n = 3 and the mask 0x0F keeps 0x2. The loop then gives 0x82
    // and then 0x20AC, printed as "U+20AC".
    char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < zeichen.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(zeichen[k]) & 0x3F);
    char text[16];
    // %04X pads to at least four hex digits, so U+00E9 keeps its leading zeros.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    if (!r.empty()) r += ", ";
    r += text;
  }
  return r;
}

// The message naming the lines that cannot be chosen; empty when all can.
std::string meldung_unwaehlbar(const std::vector<Zeile>& zeilen) {
  std::string text;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    // Lines that have program text are skipped. Line numbers in the message count from 1.
    if (zeilen[i].text850) continue;
    text += "Eintrag " + std::to_string(i + 1) + " (" +
            plat::text::convert_lossy(zeilen[i].anzeige, CodePage::Utf8, CodePage::Cp850) +
            plat::text::cp850(") enthält Zeichen, die das Programm nicht halten kann (") +
            fremde_zeichen(zeilen[i].anzeige) + ").\r\n";
  }
  // An empty text means every line can be chosen, so no closing sentence is added.
  if (text.empty()) return text;
  return text + plat::text::cp850(
                    "Diese Einträge lassen sich erst wählen, wenn die Zeichen im Verzeichnis "
                    "ersetzt sind.");
}

// Returns `sonst` when the variable is missing or holds no number.
double zahl_der_variablen(const char* name, double sonst) {
  const plat::rt::Value* v = plat::rt::finde_variable(name);
  return v && v->ist_zahl() ? v->zahl() : sonst;
}

}  // namespace

int ButtonFenster(const plat::rt::Value& aInditxt, QWidget* oDlg1) {
  plat::ui::Auswahl a;
  a.fenster = "ButtonFenster";
  a.titel = plat::text::cp850(kButtonFensterTitel);
  const std::vector<std::string> texte = eintraege(aInditxt, "ButtonFenster");

  // The given answer is asked before the window's kind and entries are filled in.
  if (const auto wahl = plat::ui::benutzer().vorgegebene_wahl(a.fenster, a.titel, texte, oDlg1)) {
    setze_cString(*wahl == 0 ? "ESC" : "!");
    return *wahl;
  }
  a.art = plat::ui::Auswahl::Art::Knoepfe;
  // Buttons show UTF-8, and all of them can be chosen.
  for (const std::string& t : texte) a.eintraege.push_back(plat::text::cp850_to_utf8(t));
  a.waehlbar.assign(texte.size(), true);
  a.besitzer = oDlg1;
  const Gewaehlt g = plat::ui::zeige_auswahl(a);
  // Esc sets "ESC" and returns 0. A key sets "!" and keeps the held modifiers. A click keeps the
  // held modifiers without touching cString. Closing the window returns 0 and changes neither
  // cString nor the held keys.
  switch (g.wie) {
    case Gewaehlt::Wie::Esc:
      setze_cString("ESC");
      return 0;
    case Gewaehlt::Wie::Taste:
      setze_cString("!");
      plat::ui::merke_wahltasten(g.tasten);
      return g.nummer;
    case Gewaehlt::Wie::Klick:
      plat::ui::merke_wahltasten(g.tasten);
      return g.nummer;
    case Gewaehlt::Wie::Geschlossen:
      break;
  }
  return 0;
}

int ListboxFenster(const plat::rt::Value& aInditxt, QWidget* oDlg1, std::string& cFormName,
                   const plat::rt::Value& nBreite) {
  plat::ui::Auswahl a;
  a.fenster = "ListboxFenster";
  a.titel = plat::text::cp850(kListboxFensterTitel);
  std::vector<Zeile> zeilen;
  std::vector<std::string> texte;
  // An unconvertible line still gets a lossy text here, so the given-answer texts keep the same
  // count and numbering as `zeilen`.
  for (const std::string& z : eintraege(aInditxt, "ListboxFenster")) {
    zeilen.push_back(zeile_aus_1252(z));
    texte.push_back(zeilen.back().text850.value_or(
        plat::text::convert_lossy(z, CodePage::Cp1252, CodePage::Cp850)));
  }
  // Checks the range 1..size as well as the program text, so a given answer or window answer out
  // of range counts as unchoosable.
  auto waehlbar = [&](int nummer) {
    return nummer >= 1 && nummer <= static_cast<int>(zeilen.size()) &&
           zeilen[static_cast<std::size_t>(nummer - 1)].text850.has_value();
  };
  auto waehle = [&](int nummer, const plat::ui::Tastenstand& tasten = {}) {
    // Dereferences `text850` unchecked; callers must test `waehlbar` first.
    cFormName = *zeilen[static_cast<std::size_t>(nummer - 1)].text850;
    plat::ui::merke_wahltasten(tasten);
    return nummer;
  };
  // The message comes before both the given-answer path and the window, so a scripted run also
  // sees it.
  if (const std::string m = meldung_unwaehlbar(zeilen); !m.empty())
    plat::ui::benutzer().meldung(m, "", oDlg1);

  if (const auto wahl = plat::ui::benutzer().vorgegebene_wahl(a.fenster, a.titel, texte, oDlg1)) {
    if (*wahl == 0) {
      setze_cString("ESC");
      cFormName.clear();
      return 0;
    }
    // A given answer naming an unchoosable or out-of-range line is a run-time error, not a silent
    // 0.
    if (!waehlbar(*wahl)) {
      throw plat::rt::Laufzeitfehler("ListboxFenster: Eintrag " + std::to_string(*wahl) +
                                     plat::text::cp850(" lässt sich nicht wählen"));
    }
    setze_cString("!");
    // The default empty Tastenstand is passed, so no modifier counts as held for a given answer.
    return waehle(*wahl);
  }

  a.art = plat::ui::Auswahl::Art::Liste;
  for (const Zeile& z : zeilen) {
    a.eintraege.push_back(z.anzeige);
    a.waehlbar.push_back(z.text850.has_value());
  }
  a.besitzer = oDlg1;
  // Any number is passed as given, without a range check here; an empty or non-number value falls
  // back to 0.6.
  a.breite = !nBreite.leer() && nBreite.ist_zahl() ? nBreite.zahl() : 0.6;
  a.rand = zahl_der_variablen("nV", 1);
  if (const plat::rt::Value* f = plat::rt::finde_variable("cBFont"); f && f->ist_text())
    a.schrift = f->text();
  const Gewaehlt g = plat::ui::zeige_auswahl(a);
  switch (g.wie) {
    case Gewaehlt::Wie::Esc:
      setze_cString("ESC");
      cFormName.clear();
      return 0;
    case Gewaehlt::Wie::Taste:
      setze_cString("!");
      // An unchoosable number returns 0 and leaves cFormName as it was, although cString is
      // already "!".
      return waehlbar(g.nummer) ? waehle(g.nummer, g.tasten) : 0;
    case Gewaehlt::Wie::Klick:
      return waehlbar(g.nummer) ? waehle(g.nummer, g.tasten) : 0;
    // Closing leaves both cFormName and cString unchanged.
    case Gewaehlt::Wie::Geschlossen:
      break;
  }
  return 0;
}

}  // namespace docgen
