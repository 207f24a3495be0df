/*
 * Reads a batch of input fields from UTF-8 text, one line per field in the order of eingabe_feld.
 * Each value is converted to code page 850 and checked for control characters and for the field's
 * length limit. All faults are collected into one message in fehler, and fehler stays empty when
 * every line passed.
 */
#include "einvoice/stapel.h"

#include "einvoice/rechnungssatz.h"
#include "einvoice/zahlwert.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace einvoice {

StapelEingaben lies_stapel_eingaben(std::string_view text) {
  // A UTF-8 byte order mark is dropped so it is not counted into field 1.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> zeilen;
  // A trailing newline adds no empty line, and a CR before each newline is removed.
  while (!text.empty()) {
    const std::size_t ende = text.find('\n');
    std::string_view z = text.substr(0, ende);
    if (!z.empty() && z.back() == '\r') z.remove_suffix(1);
    zeilen.push_back(z);
    text = ende == std::string_view::npos ? std::string_view() : text.substr(ende + 1);
  }

  StapelEingaben e;
  // felder always has kEingabeAnzahl entries; fields without a line, or with a faulty line, stay
  // empty.
  e.felder.resize(kEingabeAnzahl);
  std::vector<std::string> fehler;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const std::string zeile = "Zeile " + std::to_string(k);
    // Blank lines past the last field are ignored; the first non-blank one stops reading with an
    // error.
    if (k > kEingabeAnzahl) {
      if (!ist_leer(zeilen[i])) {
        fehler.push_back(zeile + plat::text::cp850(": die Datei hat mehr als 19 Eingabefelder."));
        break;
      }
      continue;
    }
    const std::string wer = zeile + " (" + eingabe_bezeichnung(k) + ")";
    std::string wert;
    try {
      wert = plat::text::utf8_to_cp850(zeilen[i]);
    } catch (const plat::text::ConversionError&) {
      fehler.push_back(
          wer + plat::text::cp850(
                    ": enthält ein Zeichen, das das Programm nicht darstellen kann, oder ist "
                    "kein gültiges UTF-8."));
      continue;
    }
    bool steuer = false;
    for (char c : wert) steuer = steuer || static_cast<unsigned char>(c) < 0x20;
    if (steuer) {
      fehler.push_back(wer + plat::text::cp850(": enthält ein Steuerzeichen."));
      continue;
    }
    // Trailing blanks do not count toward the limit, but the stored value keeps them. For example,
    // field 1 allows 10 characters, so "12345678901" (11) fails.
    const std::size_t laenge = ohne_endblanks(wert).size();
    if (laenge > static_cast<std::size_t>(eingabe_laenge(k))) {
      fehler.push_back(wer + plat::text::cp850(": ist ") + std::to_string(laenge) +
                       plat::text::cp850(" Zeichen lang; das Feld fasst höchstens ") +
                       std::to_string(eingabe_laenge(k)) + " Zeichen.");
      continue;
    }
    // Good lines are stored even when other lines fail, so callers must check fehler before using
    // felder.
    e.felder[i] = std::move(wert);
  }
  if (!fehler.empty()) {
    e.fehler = plat::text::cp850("Die Eingaben sind fehlerhaft; es wurde nichts geschrieben:");
    for (const auto& f : fehler) e.fehler += "\n- " + f;
  }
  return e;
}

}  // namespace einvoice
