/*
 * Fills the party fields of an invoice record from the master data file, or from built-in demo
 * values when that file is missing. The parser converts UTF-8 values to code page 850. It collects
 * every faulty line before reporting, and an empty returned string means success. lade_stammdaten
 * parses into a copy and keeps it only on success, so a faulty file changes nothing.
 * neuer_rechnungssatz builds a fresh record on top of this, shows any error to the user, and sets
 * both dates to today.
 */
#include "einvoice/stammdaten.h"

#include <set>
#include <vector>

#include "platform/files/dateien.h"
#include "platform/process/uhr.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/text/textstelle.h"
#include "platform/ui/benutzer.h"

namespace einvoice {
namespace {

// Leading blanks are spaces and tabs; trailing CR is stripped as well, so CRLF files parse like LF
// files.
std::string_view getrimmt(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
    t.remove_suffix(1);
  return t;
}

// Any byte below 0x20 counts, including tab, so a tab inside a value is rejected after trimming.
bool hat_steuerzeichen(std::string_view t) {
  for (char c : t) {
    if (static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

}  // namespace

void setze_demo_stammdaten(Rechnungssatz& s) {
  s["Lieferant"] = plat::text::cp850("Bestattungshaus Sonnenschein");
  s["Liefer_Strasse"] = plat::text::cp850("Bonner Straße 118");
  s["Liefer_PLZ"] = "50677";
  s["Liefer_Ort"] = plat::text::cp850("Köln");
  s["Liefer_Land"] = "DE";
  s["Liefer_Tel"] = "+4922194382700";
  s["Liefer_Mail"] = "rechnung@sonnenschein-bestattungen.example";
  s["Liefer_VAT"] = "DE281457093";
  s["Liefer_IBAN"] = "DE35370501980000471108";
  s["Liefer_BIC"] = "RHSPDE33XXX";
  s["Liefer_MA"] = plat::text::cp850("Marlene Sonnenschein");
  s["Liefer_MATel"] = "+4922194382710";
  s["Liefer_MAMail"] = "m.sonnenschein@sonnenschein-bestattungen.example";
  s["Kunden_Nummer"] = "10472";
  s["Kunde"] = plat::text::cp850("Steinmetzbetrieb Kranich GmbH");
  s["Kunde_Strasse"] = plat::text::cp850("Große Straße 5");
  s["Kunde_PLZ"] = "20095";
  s["Kunde_Ort"] = "Hamburg";
  s["Kunde_Land"] = "DE";
  s["Kunde_Mail"] = "rechnungseingang@kranich-stein.example";
  s["Kunde_VAT"] = "DE 312.456.789";
  s["Kunde_MA"] = plat::text::cp850("Jürgen Kranich");
  s["Kunde_MAMail"] = "j.kranich@kranich-stein.example";
  s["Kunde_Tel"] = "+49403216540";
  s["Kunde_MATel"] = "+49403216541";
}

std::string lies_stammdaten(std::string_view text, Rechnungssatz& satz) {
  // A UTF-8 byte order mark at the start is dropped so it does not become part of the first name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // byte order mark
  std::vector<std::string> fehler;
  std::set<std::string, std::less<>> gesehen;
  int nr = 0;
  while (!text.empty() || nr == 0) {
    const std::size_t ende = text.find('\n');
    const std::string_view roh = text.substr(0, ende);
    std::string_view zeile = getrimmt(roh);
    // A last line without a newline consumes the rest of the text.
    text = ende == std::string_view::npos ? std::string_view() : text.substr(ende + 1);
    ++nr;
    const std::string wo = "Zeile " + std::to_string(nr) + ": ";
    // Blank lines, comments starting with ';' or '#', and section headers are skipped but still
    // counted for line numbers. Sections are ignored, so all keys share one set of names.
    if (zeile.empty() || zeile.front() == ';' || zeile.front() == '#' || zeile.front() == '[')
      continue;
    const std::size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos) {
      fehler.push_back(wo + plat::text::cp850("kein \"Name=Wert\"."));
      continue;
    }
    // The name stays UTF-8 for lookups. name_cp850 is converted lossily so that even an
    // unconvertible name can still appear in a message.
    const std::string name(getrimmt(zeile.substr(0, gleich)));
    const std::string_view wert = getrimmt(zeile.substr(gleich + 1));
    const std::string name_cp850 =
        plat::text::convert_lossy(name, plat::text::CodePage::Utf8, plat::text::CodePage::Cp850);
    // Only party fields are accepted; invoice input fields such as Rech_Nummer are reported as
    // unknown.
    if (!ist_parteifeld(name)) {
      fehler.push_back(wo + plat::text::cp850("unbekanntes Feld \"") + name_cp850 + "\".");
      continue;
    }
    // The first occurrence is kept and every later one is reported. A name must pass the
    // known-field check before it counts as seen.
    if (!gesehen.insert(name).second) {
      fehler.push_back(wo + plat::text::cp850("das Feld ") + name_cp850 +
                       plat::text::cp850(" steht schon weiter oben."));
      continue;
    }
    try {
      std::string wert_cp850 = plat::text::utf8_to_cp850(wert);
      if (hat_steuerzeichen(wert_cp850)) {
        fehler.push_back(wo + plat::text::cp850("der Wert von ") + name_cp850 +
                         plat::text::cp850(" enthält ein Steuerzeichen."));
        continue;
      }
      satz[name] = std::move(wert_cp850);
    } catch (const plat::text::ConversionError& e) {
      // The character and its column in the line, not a byte offset.
      const std::size_t byte = static_cast<std::size_t>(wert.data() - roh.data()) + e.position();
      const auto cp = plat::text::CodePage::Utf8;
      fehler.push_back(wo + plat::text::cp850("der Wert von ") + name_cp850 +
                       plat::text::cp850(" enthält in Spalte ") +
                       std::to_string(plat::text::textstelle(roh, byte, cp).spalte) +
                       plat::text::cp850(" das Zeichen ") +
                       plat::text::zeichen_name(roh, byte, cp) +
                       plat::text::cp850(", das das Programm nicht darstellen kann."));
    }
  }
  // satz may already hold values from good lines at this point; callers must discard it, as
  // lade_stammdaten does with its copy.
  if (!fehler.empty()) {
    std::string m = plat::text::cp850("Die Stammdaten in ") + std::string(kStammdatenDatei) +
                    plat::text::cp850(" sind fehlerhaft; das Programm übernimmt nichts davon:");
    for (const auto& f : fehler) m += "\n- " + f;
    return m;
  }
  // The contact defaults to the supplier's name only when the line is absent; an explicit empty
  // "Liefer_MA=" line stays empty because the name is in gesehen.
  if (!gesehen.count("Liefer_MA")) satz["Liefer_MA"] = satz["Lieferant"];
  return "";
}

std::string lade_stammdaten(Rechnungssatz& satz) {
  // A missing file is not an error; the demo values are used and success is returned.
  if (!plat::files::datei_existiert(kStammdatenDatei)) {
    setze_demo_stammdaten(satz);
    return "";
  }
  std::optional<std::string> text = plat::files::lies_datei(kStammdatenDatei);
  if (!text)
    return plat::text::cp850("Die Stammdaten ") + std::string(kStammdatenDatei) +
           plat::text::cp850(" können nicht gelesen werden.");
  // Parsing into a copy leaves satz untouched if any line is faulty.
  Rechnungssatz neu = satz;
  std::string fehler = lies_stammdaten(*text, neu);
  if (fehler.empty()) satz = std::move(neu);
  return fehler;
}

std::optional<Rechnungssatz> neuer_rechnungssatz() {
  Rechnungssatz satz;
  // On a faulty or unreadable file the user sees the message and no record is returned.
  if (std::string fehler = lade_stammdaten(satz); !fehler.empty()) {
    plat::ui::benutzer().meldung(fehler, "XRechnung");
    return std::nullopt;
  }
  // Both dates are set after loading, so master data cannot override them; the test shows the
  // format as YYYYMMDD.
  const std::string heute = plat::process::heute().dtos();
  satz["Rech_Datum"] = heute;
  satz["Liefer_Datum"] = heute;
  return satz;
}

}  // namespace einvoice
