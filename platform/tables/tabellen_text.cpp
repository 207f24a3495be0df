/*
 * Builds a DBF table from a text description. The text has "datei" and "feld" lines first, then
 * "[satz]" or "[satz gelöscht]" sections of "feld = wert" lines, with "#" comment lines, quoted
 * values and "<<" ... ">>" blocks. The whole text is parsed before anything is written, so a
 * syntax error throws before a file exists. The table is then created and opened exclusively.
 * Values are converted from UTF-8 to code page 850 and checked against each field's type, the
 * records are appended, and the work is committed. Errors are TabellenFehler naming the source and
 * the line.
 */
#include "platform/tables/tabellen_text.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "platform/text/codepage.h"

namespace plat::tables {
namespace {

// Strips blanks, tabs and CR at both ends; a string of only these gives "".
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

struct Satz {
  bool geloescht = false;
  struct Wert {
    std::string feld, utf8;
    int zeile;
  };
  std::vector<Wert> werte;
};

class Leser {
 public:
  Leser(const std::string& quelle) : quelle_(quelle) {}

  // The message names the source and the line number so the text can be corrected.
  [[noreturn]] void fehler(int zeile, const std::string& was) const {
    throw TabellenFehler(quelle_ + ", Zeile " + std::to_string(zeile) + ": " + was);
  }

  rt::Value wert(const FeldDef& f, const std::string& utf8, int zeile) const {
    std::string cp;
    try {
      cp = text::utf8_to_cp850(utf8);
    } catch (const text::ConversionError&) {
      fehler(zeile, "Feld " + f.name + ": ein Zeichen gibt es in Codepage 850 nicht");
    }
    switch (f.typ) {
      case 'N': {
        // A blank number field becomes 0.
        if (trim(cp).empty()) return rt::Value(0.0);
        std::size_t n = 0;
        double d = 0;
        try {
          // stod must use up the whole trimmed text. For "12abc" it stops after 2 of 5 characters,
          // which is an error. If stod throws, n is set to 0, which never equals the non-empty
          // length, so that is an error too.
          d = std::stod(trim(cp), &n);
        } catch (const std::exception&) {
          n = 0;
        }
        if (n != trim(cp).size())
          fehler(zeile, "Feld " + f.name + ": \"" + utf8 + "\" ist keine Zahl");
        return rt::Value(d);
      }
      case 'D': {
        auto d = text::Datum::aus_dtoc(trim(cp));
        if (!d) fehler(zeile, "Feld " + f.name + ": \"" + utf8 + "\" ist kein Datum (TT.MM.JJJJ)");
        return rt::Value(*d);
      }
      case 'L': {
        const std::string t = trim(cp);
        // A blank value counts as false, like F.
        if (t == "T" || t == ".T." || t == "J" || t == "j" || t == "t") return rt::Value(true);
        if (t.empty() || t == "F" || t == ".F." || t == "N" || t == "n" || t == "f")
          return rt::Value(false);
        fehler(zeile, "Feld " + f.name + ": \"" + utf8 + "\" ist kein logischer Wert (T oder F)");
      }
      default:
        // C and M fields, and any other type, take the converted text as it stands.
        return rt::Value(cp);
    }
  }

 private:
  std::string quelle_;
};

// The table as the text describes it: its file, its fields, its records.
struct Beschreibung {
  std::string datei;
  std::vector<FeldDef> felder;
  std::vector<Satz> saetze;
};

// A value written over several lines, from the line after "<<" through the
// line before ">>"; `nr` counts the lines read.
std::string block_lesen(std::istream& in, int& nr, const Leser& leser) {
  const int anfang = nr;
  std::string block;
  std::string zeile;
  bool zu = false;
  while (std::getline(in, zeile)) {
    ++nr;
    // Lines from a file with CR LF endings lose their CR, so ">>" is still recognised.
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    if (trim(zeile) == ">>") {
      zu = true;
      break;
    }
    // Lines are joined with CR LF. The first line gets no separator, but a later line does even if
    // everything so far is empty. So an empty first line followed by "X" gives "\r\nX", and the
    // leading empty line is kept.
    if (!block.empty() || nr > anfang + 1) block += "\r\n";
    block += zeile;
  }
  // An unclosed block is reported at the line of its "<<".
  if (!zu) leser.fehler(anfang, "\">>\" fehlt");
  return block;
}

// "feld = name typ [länge [dezimalen]]".
FeldDef feld_lesen(const std::string& wert, int nr, const Leser& leser) {
  std::istringstream f(wert);
  FeldDef d;
  std::string typ;
  f >> d.name >> typ;
  if (d.name.empty() || typ.size() != 1)
    leser.fehler(nr, "\"feld = name typ [länge [dezimalen]]\" erwartet");
  d.typ = static_cast<char>(std::toupper(static_cast<unsigned char>(typ[0])));
  // D, L and M fields get their usual lengths of 8, 1 and 10 and need none written. Any other type
  // must give a length.
  d.laenge = d.typ == 'D' ? 8 : d.typ == 'L' ? 1 : d.typ == 'M' ? 10 : 0;
  if (!(f >> d.laenge) && d.laenge == 0) leser.fehler(nr, "Feld " + d.name + ": die Länge fehlt");
  f >> d.dezimalen;
  return d;
}

Beschreibung beschreibung_lesen(const std::string& text, const Leser& leser) {
  Beschreibung b;
  std::istringstream in(text);
  std::string zeile;
  int nr = 0;
  while (std::getline(in, zeile)) {
    ++nr;
    const std::string t = trim(zeile);
    // Blank lines and lines starting with "#" are skipped.
    if (t.empty() || t[0] == '#') continue;
    if (t.front() == '[') {
      if (t == "[satz]" || t == "[satz gelöscht]") {
        // Any section but "[satz]" here is "[satz gelöscht]", so the record is stored as deleted.
        b.saetze.push_back({t != "[satz]", {}});
        continue;
      }
      leser.fehler(nr, "unbekannter Abschnitt " + t);
    }
    const auto gleich = t.find('=');
    if (gleich == std::string::npos) leser.fehler(nr, "\"name = wert\" erwartet");
    const std::string name = trim(t.substr(0, gleich));
    std::string wert = trim(t.substr(gleich + 1));
    if (wert == "<<") {
      wert = block_lesen(in, nr, leser);
    } else if (wert.size() >= 2 && wert.front() == '"' && wert.back() == '"') {
      wert = wert.substr(1, wert.size() - 2);
    }
    // Once the first record section starts, every line is a value of the last record; "datei" and
    // "feld" lines are accepted only before it.
    if (!b.saetze.empty())
      b.saetze.back().werte.push_back({name, wert, nr});
    else if (name == "datei")
      b.datei = wert;
    else if (name == "feld")
      b.felder.push_back(feld_lesen(wert, nr, leser));
    else
      leser.fehler(nr, "\"datei\" oder \"feld\" erwartet, nicht \"" + name + "\"");
  }
  if (b.datei.empty()) leser.fehler(nr, "\"datei = NAME.DBF\" fehlt");
  return b;
}

void saetze_schreiben(Tabelle& t, const std::vector<Satz>& saetze, const Leser& leser) {
  for (const Satz& s : saetze) {
    t.anhaengen();
    for (const auto& w : s.werte) {
      const int pos = t.feld_pos(w.feld);
      // feld_pos gives 0 for a name the table does not have.
      if (pos == 0) leser.fehler(w.zeile, "die Tabelle hat kein Feld " + w.feld);
      // Each value is converted and checked against the table's own definition of the field.
      t.schreibe(pos, leser.wert({t.feld_name(pos), t.feld_typ(pos), t.feld_laenge(pos),
                                  t.feld_dezimalen(pos)},
                                 w.utf8, w.zeile));
    }
    // Deletion is applied after the record's values are written.
    if (s.geloescht) t.loesche();
  }
}

}  // namespace

std::string baue_tabelle_aus_text(const std::string& text, const std::string& ziel_ordner,
                                  const std::string& quelle) {
  const Leser leser(quelle);
  const Beschreibung b = beschreibung_lesen(text, leser);
  // The file name from the text is joined to the folder with "/".
  std::string pfad = ziel_ordner + "/" + b.datei;
  erzeuge_tabelle(pfad, b.felder);
  auto t = oeffne_datei(pfad, "", true);
  saetze_schreiben(*t, b.saetze, leser);
  t->commit();
  return pfad;
}

std::string baue_tabelle_aus_datei(const std::string& datei, const std::string& ziel_ordner) {
  std::ifstream f(datei, std::ios::binary);
  if (!f) throw TabellenFehler("Die Datei " + datei + " lässt sich nicht lesen");
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  return baue_tabelle_aus_text(text, ziel_ordner, datei);
}

}  // namespace plat::tables
