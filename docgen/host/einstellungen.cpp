/*
 * Parses the UTF-8 text of the settings file into Einstellungen. Einleser reads it line by line,
 * skips blank and comment lines, switches its current section on each bracketed line and sends
 * every other line to the handler of that section, which fills the last work area or appends a
 * variable. Values are converted to code page 850 as they are read. An unknown section or key, a
 * duplicate area, a bad name or an unconvertible character throws HostFehler naming source and
 * line. lies_einstellungen reads a whole file and passes its text to einstellungen_aus_text.
 */
#include "docgen/host/einstellungen.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/text/codepage.h"

namespace docgen {
namespace {

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  // Only space, tab and CR are stripped, so a CRLF line loses its CR; "  ab \r" gives a = 2, last
  // = 3, length 2, "ab".
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool name_gueltig(const std::string& n) {
  // The first character must be a letter or "_", the rest letters, digits or "_": "_a1" passes,
  // "1x" and "a-b" fail.
  if (n.empty() || !(std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_')) return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Reads the settings line by line; every fault names the source and line.
class Einleser {
 public:
  explicit Einleser(const std::string& quelle) { e_.quelle = quelle; }

  Einstellungen lies(const std::string& utf8) {
    std::istringstream in(utf8);
    std::string zeile;
    int nr = 0;
    while (std::getline(in, zeile)) {
      ++nr;
      const std::string t = trim(zeile);
      // Both "#" and ";" start a comment line, tested after trimming.
      if (t.empty() || t[0] == '#' || t[0] == ';') continue;
      if (t.front() == '[' && t.back() == ']')
        abschnitt(t, nr);
      else
        angabe(t, nr);
    }
    // Checked only after the last line, because datei may stand anywhere inside its section.
    for (const auto& b : e_.bereiche)
      if (b.datei.empty())
        throw fehler(b.zeile, "Bereich " + std::to_string(b.nr) + " nennt keine datei");
    return std::move(e_);
  }

 private:
  HostFehler fehler(int zeile, const std::string& was) const {
    return HostFehler(e_.quelle + ", Zeile " + std::to_string(zeile) + ": " + was);
  }

  std::string cp850(int zeile, const std::string& s) const {
    try {
      return plat::text::utf8_to_cp850(s);
    } catch (const plat::text::ConversionError&) {
      throw fehler(zeile, "ein Zeichen gibt es in Codepage 850 nicht: " + s);
    }
  }

  // "[variablen]" or "[bereich N]".
  void abschnitt(const std::string& t, int nr) {
    // The brackets are cut off and the first word read: "[bereich 3]" gives "bereich" and then 3;
    // "[bereich]" fails the read of N.
    std::istringstream k(t.substr(1, t.size() - 2));
    std::string wort;
    k >> wort;
    if (wort == "variablen") {
      abschnitt_ = Abschnitt::Variablen;
    } else if (wort == "bereich") {
      int b = 0;
      if (!(k >> b) || b < 1 || b > 250)
        throw fehler(nr, "[bereich N] mit N von 1 bis 250 erwartet");
      for (const auto& x : e_.bereiche)
        if (x.nr == b)
          throw fehler(nr, "Bereich " + std::to_string(b) + " steht schon in Zeile " +
                               std::to_string(x.zeile));
      // The area starts with empty keys and its header line; later lines of the section fill it
      // through bereiche.back().
      e_.bereiche.push_back({b, "", "", "", "", "", nr});
      abschnitt_ = Abschnitt::Bereich;
    } else {
      throw fehler(nr, "unbekannter Abschnitt " + t);
    }
  }

  // "name = wert", or "name := ausdruck" among the variables.
  void angabe(const std::string& t, int nr) {
    const auto gleich = t.find('=');
    if (gleich == std::string::npos) throw fehler(nr, "\"name = wert\" erwartet");
    // The first "=" splits the line, so a value may contain "=" but a name may not; "oBest:TW2 :=
    // 1->messetag" has ":" before "=", giving an expression named "oBest:TW2".
    const bool ausdruck = gleich > 0 && t[gleich - 1] == ':';
    const std::string name = trim(t.substr(0, ausdruck ? gleich - 1 : gleich));
    // The value is converted before the section is checked, so a bad character is reported even on
    // a line outside any section.
    const std::string wert = cp850(nr, trim(t.substr(gleich + 1)));
    if (abschnitt_ == Abschnitt::Bereich)
      bereichsangabe(name, wert, nr);
    else if (abschnitt_ == Abschnitt::Variablen)
      variable(name, wert, ausdruck, nr);
    else
      throw fehler(nr, "vor \"" + name + "\" fehlt ein Abschnitt ([bereich N] oder [variablen])");
  }

  void bereichsangabe(const std::string& name, const std::string& wert, int nr) {
    // back() exists here, because the section becomes Bereich only after an area was pushed.
    auto& b = e_.bereiche.back();
    if (name == "datei")
      b.datei = wert;
    else if (name == "alias")
      b.alias = wert;
    else if (name == "index")
      b.index = wert;
    else if (name == "suche")
      b.suche = wert;
    else if (name == "ntx")
      b.ntx = wert;
    else
      throw fehler(nr, "unbekannte Angabe \"" + name + "\" (datei, alias, index, ntx, suche)");
    // Checked after every key, so whichever of index and ntx comes second raises the error.
    if (!b.index.empty() && !b.ntx.empty())
      throw fehler(nr, "Bereich " + std::to_string(b.nr) +
                           " nennt index und ntx; nur eines gilt (ntx: die Indexdatei des "
                           "Hauptprogramms)");
  }

  // "name" or "name:glied" (an element of an array variable).
  void variable(const std::string& name, const std::string& wert, bool ausdruck, int nr) {
    VariablenEinstellung v;
    // "oBest:TW2" splits into name "oBest" and glied "TW2"; with "a:b:c" the glied "b:c" fails
    // name_gueltig.
    const auto doppel = name.find(':');
    v.name = trim(name.substr(0, doppel));
    if (doppel != std::string::npos) v.glied = trim(name.substr(doppel + 1));
    if (!name_gueltig(v.name) || (doppel != std::string::npos && !name_gueltig(v.glied)))
      throw fehler(nr, "ungültiger Variablenname \"" + name + "\"");
    v.wert = wert;
    v.ausdruck = ausdruck;
    v.zeile = nr;
    e_.variablen.push_back(v);
  }

  // Keiner until the first header, so a key line before any section throws.
  enum class Abschnitt { Keiner, Bereich, Variablen } abschnitt_ = Abschnitt::Keiner;
  Einstellungen e_;
};

}  // namespace

Einstellungen einstellungen_aus_text(const std::string& utf8, const std::string& quelle) {
  return Einleser(quelle).lies(utf8);
}

Einstellungen lies_einstellungen(const std::filesystem::path& datei) {
  std::ifstream f(datei, std::ios::binary);
  if (!f)
    throw HostFehler("Die Einstellungsdatei " + datei.string() +
                     " fehlt oder lässt sich nicht lesen");
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  return einstellungen_aus_text(text, datei.string());
}

}  // namespace docgen
