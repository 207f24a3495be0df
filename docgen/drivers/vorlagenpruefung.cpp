#include "docgen/drivers/vorlagenpruefung.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "docgen/drivers/inditext_index.h"
#include "docgen/drivers/laufvariablen.h"
#include "docgen/layout/variposition.h"
#include "docgen/layout/zuschnitt.h"
#include "docgen/placeholders/platzhalter.h"
#include "docgen/placeholders/texthilfen.h"
#include "docgen/placeholders/zerlegung.h"
#include "platform/expr/expr.h"
#include "platform/expr/fehler.h"
#include "platform/files/odt_paket.h"
#include "platform/print/schriften.h"
#include "platform/runtime/funktionen.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/text/textstelle.h"
#include "platform/ui/benutzer.h"

namespace docgen::drivers {
namespace {

namespace fs = std::filesystem;
namespace tx = plat::text;
namespace rt = plat::rt;
using placeholders::Befund;

constexpr auto npos = std::string::npos;

// Takes the messages of the run instead of showing them, each with the
// placeholder being read; questions are answered No, choices with Esc.
class Aufzeichner final : public plat::ui::Benutzer {
 public:
  explicit Aufzeichner(const placeholders::Vorlage& v) : vorlage_(v) {}
  void meldung(const std::string& text, const std::string& /*titel*/, void* /*besitzer*/) override {
    meldungen.push_back({vorlage_.aktuell, text});
  }
  bool frage(const std::string& /*text*/, const std::string& /*titel*/,
             void* /*besitzer*/) override {
    return false;
  }
  bool gedrueckt(plat::ui::Taste /*taste*/) override { return false; }
  std::optional<int> vorgegebene_wahl(const std::string& /*fenster*/, const std::string& /*titel*/,
                                      const std::vector<std::string>& /*eintraege*/,
                                      void* /*besitzer*/) override {
    return 0;
  }

  std::vector<std::pair<std::size_t, std::string>> meldungen;

 private:
  const placeholders::Vorlage& vorlage_;
};

// No line in the error log for what the check provokes.
class OhneFehlerprotokoll {
 public:
  OhneFehlerprotokoll() : vorher_(plat::expr::fehlerprotokoll()) {
    plat::expr::setze_fehlerprotokoll({});
  }
  ~OhneFehlerprotokoll() { plat::expr::setze_fehlerprotokoll(vorher_); }
  OhneFehlerprotokoll(const OhneFehlerprotokoll&) = delete;
  OhneFehlerprotokoll& operator=(const OhneFehlerprotokoll&) = delete;

 private:
  fs::path vorher_;
};

std::string gross(std::string_view s) { return tx::gross850(s); }

std::string odt_befund(plat::files::OdtMangel m) {
  using plat::files::OdtMangel;
  const std::string art(plat::files::kOdtMimetype);
  switch (m) {
    case OdtMangel::KeinPaket:
      break;
    case OdtMangel::OhneMimetype:
      return "Die Datei ist keine ODT-Datei: das Paket hat keinen Eintrag mimetype (" + art + ").";
    case OdtMangel::AndererTyp:
      return "Die Datei ist keine ODT-Datei: ihr Eintrag mimetype nennt nicht " + art + ".";
    case OdtMangel::OhneInhalt:
      return "Die Datei ist keine ODT-Datei: das Paket hat keinen Eintrag content.xml.";
  }
  return "Die Datei ist keine ODT-Datei.";
}

std::string program_text(const std::string& utf8) {
  return tx::convert_lossy(utf8, tx::CodePage::Utf8, tx::CodePage::Cp850);
}

// The file of that name in `ordner`, in any case of letters.
std::optional<fs::path> im_ordner(const fs::path& ordner, std::string_view name) {
  std::error_code f;
  for (const auto& e : fs::directory_iterator(ordner, f)) {
    if (e.is_regular_file(f) && gross(program_text(e.path().filename().string())) == gross(name))
      return e.path();
  }
  return std::nullopt;
}

bool endet_mit(const std::string& gross_name, std::string_view ende) {
  return gross_name.size() >= ende.size() &&
         gross_name.compare(gross_name.size() - ende.size(), ende.size(), ende) == 0;
}

// The line of an index in the template's folder that names it.
struct Indexzeile {
  IndexEintrag eintrag;
  std::string wo;  // "Zeile 4 von inditextF.txt"
};
std::optional<Indexzeile> index_zeile(const fs::path& datei) {
  const std::string name = gross(program_text(datei.filename().string()));
  std::error_code f;
  std::vector<fs::path> indexe;
  for (const auto& e : fs::directory_iterator(datei.parent_path(), f)) {
    const std::string n = gross(program_text(e.path().filename().string()));
    if (e.is_regular_file(f) && n.rfind("INDITEXT", 0) == 0 && endet_mit(n, ".TXT"))
      indexe.push_back(e.path());
  }
  std::sort(indexe.begin(), indexe.end());
  for (const fs::path& i : indexe) {
    std::ifstream datei_strom(i, std::ios::binary);
    const std::optional<std::string> text =
        datei_strom ? std::optional<std::string>(
                          std::string(std::istreambuf_iterator<char>(datei_strom), {}))
                    : std::nullopt;
    if (!text) continue;
    const auto zeilen =
        index_zeilen(tx::convert_lossy(*text, tx::CodePage::Cp1252, tx::CodePage::Cp850));
    for (std::size_t n = 0; n < zeilen.size(); ++n) {
      IndexEintrag e = zerlege_zeile(zeilen[n], "");
      if (gross(std::string(alltrim(e.cFile))) == name)
        return Indexzeile{std::move(e), "Zeile " + std::to_string(n + 1) + " von " +
                                            program_text(i.filename().string())};
    }
  }
  return std::nullopt;
}

// A face that is not installed (a list of faces falls back by itself).
std::optional<std::string> fehlende_schrift(std::string_view face) {
  if (face.empty() || face.find(',') != std::string_view::npos) return std::nullopt;
  const plat::print::Schriftmasse& s = plat::print::schrift(face);
  if (!s.ersatz || plat::print::generische_familie(s.angefragt)) return std::nullopt;
  return "Die Schrift " + std::string(face) + " ist nicht installiert; es wird mit " +
         program_text(s.familie) + " gesetzt.";
}

bool ist_zahl(std::string_view s) {
  s = alltrim(s);
  if (s.empty()) return false;
  bool ziffer = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ziffer = true;
    } else if (!(c == '.' || (i == 0 && (c == '-' || c == '+')))) {
      return false;
    }
  }
  return ziffer;
}

// The names every placeholder uses, checked without evaluating (also in the
// branch of an IIF the case does not take), and what else can be seen
// without the case: positions, fonts of FNT_set, page images.
class Namenspruefung {
 public:
  Namenspruefung(const std::string& text, bool form, const fs::path& ordner)
      : text_(text), form_(form), ordner_(ordner) {
    // The layout's own variables, there while it runs.
    if (form_)
      for (const char* n : {"NSP", "AGRUEN", "CFC", "CFS", "CFF", "CFB", "XVARIABLE"})
        bekannt_.insert(n);
  }

  // (index of the "$", what is wrong)
  std::vector<std::pair<std::size_t, std::string>> laufen() {
    const placeholders::Finder finde = [this](std::string_view m, std::size_t ab) {
      return text_.find(m, ab);
    };
    for (std::size_t p = text_.find('$'); p != npos;) {
      std::size_t weiter = p + 1;
      if (form_) {
        const std::size_t q = text_.find(") ", p);
        if (q == npos) break;
        // A field without its end, which runs into the next one, is the
        // run's finding; the next one is checked on its own.
        std::size_t naechster = text_.find("$(", p + 2);
        while (naechster != npos && naechster < q &&
               !std::isspace(static_cast<unsigned char>(text_[naechster - 1])))
          naechster = text_.find("$(", naechster + 2);
        if (naechster != npos && naechster < q) {
          weiter = naechster;
        } else {
          feld(p, text_.substr(p + 1, q - p));
          weiter = q + 2;
        }
      } else {
        const placeholders::Zerlegung z = placeholders::zerlege(text_, p, finde);
        if (!z.ausdruck.empty()) ausdruck(p, z.ausdruck);
        weiter = p + std::max<std::size_t>(z.laenge, 1);
      }
      p = text_.find('$', weiter);
    }
    return std::move(befunde_);
  }

 private:
  void ausdruck(std::size_t p, std::string_view e) {
    if (alltrim(e).empty() || e.find("\r\n") != std::string_view::npos) return;
    for (std::string& f : plat::expr::namen_pruefen(e, bekannt_)) befunde_.emplace_back(p, f);
  }

  // A field of a form definition: `e` from "(" through ")".
  void feld(std::size_t p, const std::string& e) {
    const std::string g = gross(e);
    if (g.find("FNT_SET") != npos) {
      ausdruck(p, std::string_view(e).substr(1, e.size() - 2));
      // The face handed to cFF.
      if (const auto ff = g.find("@CFF"); ff != npos) {
        const auto auf = e.find('\'', ff);
        const auto zu = auf == npos ? npos : e.find('\'', auf + 1);
        if (zu != npos)
          if (auto s = fehlende_schrift(std::string_view(e).substr(auf + 1, zu - auf - 1)))
            befunde_.emplace_back(p, *s);
      }
      return;
    }
    if (e.size() >= 5 && (e.find(',') != npos || e.find("{||") != npos || e.find("->") != npos)) {
      const layout::Zuschnitt z = layout::zuschneiden(e, layout::Variante::k1);
      std::string_view rest = z.positionen;
      while (!rest.empty()) {
        const auto k = rest.find(',');
        const std::string_view zahl = rest.substr(0, k);
        if (zahl.find_first_of("\r\n") != std::string_view::npos) {
          befunde_.emplace_back(
              p,
              "Der Platzhalter endet nicht in seiner Zeile: nach der letzten Position fehlt "
              "\") \".");
          break;
        }
        if (!ist_zahl(zahl)) {
          befunde_.emplace_back(
              p, "Die Position \"" + std::string(alltrim(zahl)) + "\" ist keine Zahl.");
          break;
        }
        rest = k == std::string_view::npos ? std::string_view() : rest.substr(k + 1);
      }
      if (!ist_zahl(z.ausdruck)) ausdruck(p, z.ausdruck);
      return;
    }
    if (g.find(".PNG") != npos) {
      // A page directive: "('Seite2.png')".
      const std::string bild = e.size() >= 4 ? e.substr(2, e.size() - 4) : std::string();
      if (!im_ordner(ordner_, bild))
        befunde_.emplace_back(p, "Das Seitenbild " + bild + " gibt es nicht.");
      return;
    }
    const std::size_t auf = e.find('(');
    const std::size_t von = auf == npos ? 0 : auf + 1;
    const std::size_t zu = e.find(')', von);
    if (zu != npos) ausdruck(p, std::string_view(e).substr(von, zu - von));
  }

  const std::string& text_;
  bool form_;
  fs::path ordner_;
  std::set<std::string> bekannt_;
  std::vector<std::pair<std::size_t, std::string>> befunde_;
};

// The fields of the case (the current record of every open work area) whose
// value holds a placeholder that calls a function that writes: the run refuses
// it. "Das Feld 1->MESSEWO ..." for each, in the order of the areas and fields.
std::vector<std::string> schreibende_felder() {
  std::vector<std::string> schreibende;
  for (const std::string& name : rt::registrierte_funktionen())
    if (rt::schreibt(name)) schreibende.push_back(name);
  std::vector<std::string> r;
  for (int nr = 1; nr <= 255; ++nr) {
    const plat::tables::Tabelle* t = plat::tables::tabelle(nr);
    if (!t || t->eof()) continue;
    for (int i = 1; i <= t->feld_anzahl(); ++i) {
      if (t->feld_typ(i) != 'C' && t->feld_typ(i) != 'M') continue;
      std::string wert;
      try {
        wert = t->lese(i).text();
      } catch (const std::exception&) {
        continue;  // a damaged field is the run's to report
      }
      if (wert.find("$(") == npos) continue;
      const std::string g = gross(wert);
      for (const std::string& f : schreibende) {
        std::size_t k = g.find(f);
        if (k == npos) continue;
        k = g.find_first_not_of(' ', k + f.size());
        if (k == npos || g[k] != '(') continue;
        std::string zeile(alltrim(wert));
        for (char& c : zeile)
          if (c == '\r' || c == '\n') c = ' ';
        std::string text = tx::cp850("Das Feld ");
        text += std::to_string(nr) + "->" + t->feld_name(i);
        text += tx::cp850(" des Falls enthält einen Platzhalter, der ");
        text += f;
        text += tx::cp850(" aufruft: ");
        text += zeile;
        text += tx::cp850(
            ". Platzhalter aus Falldaten dürfen nicht schreiben: Der Aufruf wird "
            "verweigert und der Platzhalter wird zu X X X X X.");
        r.push_back(std::move(text));
        break;
      }
    }
  }
  return r;
}

// An index: every line's template, background and font.
std::vector<Befund> pruefe_index(const fs::path& datei, const std::string& inhalt) {
  std::vector<Befund> befunde;
  const fs::path ordner = datei.parent_path();
  const std::vector<std::string> zeilen = index_zeilen(inhalt);
  for (std::size_t n = 0; n < zeilen.size(); ++n) {
    if (alltrim(zeilen[n]).empty()) continue;
    const auto befund = [&](std::string text) { befunde.push_back({n + 1, 1, std::move(text)}); };
    const IndexEintrag e = zerlege_zeile(zeilen[n], "");
    if (auto hinaus = fuehrt_hinaus(e)) {
      befund(plat::text::cp850("Die Zeile führt aus dem Datenordner hinaus: ") + *hinaus);
      continue;
    }
    const std::string vorlage(alltrim(e.cFile));
    if (!im_ordner(ordner, vorlage)) befund("Die Vorlage " + vorlage + " gibt es nicht.");
    const std::string hintergrund(alltrim(e.cFormular));
    if (!hintergrund.empty() && !im_ordner(ordner, hintergrund))
      befund("Der Hintergrund " + hintergrund + " fehlt.");
    if (!endet_mit(gross(vorlage), ".ODT"))
      if (auto f = fehlende_schrift(alltrim(e.cFont))) befund(*f);
  }
  return befunde;
}

// The template as program text. Every character the program cannot hold is
// a finding at its place and is read as "?".
std::string programmtext(std::string_view bytes, std::vector<Befund>& befunde) {
  std::string roh(bytes);
  std::string inhalt;
  for (;;) {
    try {
      inhalt = tx::cp1252_to_cp850(roh);
      break;
    } catch (const tx::ConversionError& f) {
      if (f.position() >= roh.size()) break;
      const tx::Textstelle s = tx::textstelle(bytes, f.position(), tx::CodePage::Cp1252);
      befunde.push_back({s.zeile, s.spalte,
                         "Das Zeichen " +
                             tx::zeichen_name(bytes, f.position(), tx::CodePage::Cp1252) +
                             " kann das Programm nicht darstellen."});
      roh[f.position()] = '?';
    }
  }
  return inhalt;
}

// Background and font of the index line that names the template, found at
// its start.
void pruefe_indexzeile(const Indexzeile& zeile, const fs::path& ordner,
                       std::vector<Befund>& befunde) {
  const auto am_anfang = [&](std::string text) { befunde.push_back({1, 1, std::move(text)}); };
  const std::string hintergrund(alltrim(zeile.eintrag.cFormular));
  if (!hintergrund.empty() && !im_ordner(ordner, hintergrund))
    am_anfang("Der Hintergrund " + hintergrund + " (" + zeile.wo + ") fehlt.");
  if (auto s = fehlende_schrift(alltrim(zeile.eintrag.cFont)))
    am_anfang(*s + " (" + zeile.wo + ")");
}

// What the run said: its findings, and the messages it showed with the
// placeholder being read.
struct Probelauf {
  std::vector<Befund> befunde;
  std::vector<std::pair<std::size_t, std::string>> meldungen;
  std::vector<std::size_t> verweigert;  // where placeholders out of data were refused
};

// The run as the driver makes it, with the messages taken instead of shown
// and no line in the error log.
Probelauf probelauf(const std::string& inhalt, const std::string& name, const IndexEintrag& e,
                    bool form) {
  placeholders::Vorlage v(name, inhalt);
  v.meldungen = false;
  Aufzeichner aufzeichner(v);
  {
    const plat::ui::BenutzerWechsel wechsel(aufzeichner);
    const OhneFehlerprotokoll ohne_protokoll;
    try {
      if (form) {
        std::string container;
        layout::positioniere(inhalt, container, e.cFont, e.cFSize, e.cZeileCM, layout::Variante::k1,
                             layout::ausfuellung(rt::variablen_text("cAusfuell")), &v);
      } else {
        placeholders::ersetze(inhalt, &v);
      }
    } catch (const plat::expr::AuswertungAbbruch&) {
      // Shown, and so recorded, already.
    } catch (const plat::ui::KeineWahl&) {
    }
  }
  return {v.befunde(), std::move(aufzeichner.meldungen), v.verweigert};
}

// The findings of the name check, each at its place in `inhalt`, added to
// those of the run.
void namen_dazu(std::vector<Befund>& lauf, std::vector<std::pair<std::size_t, std::string>>& namen,
                const std::string& inhalt) {
  // What the run said of a placeholder is not said twice, and a placeholder
  // the run found cut short or unreadable has no names worth naming.
  const auto gemeldet = [&, n = lauf.size()](const tx::Textstelle& s, const std::string& text) {
    return std::any_of(lauf.begin(), lauf.begin() + static_cast<std::ptrdiff_t>(n),
                       [&](const Befund& b) {
                         return b.zeile == s.zeile && b.spalte == s.spalte &&
                                (b.text == text || b.art == placeholders::Befundart::Ende ||
                                 b.art == placeholders::Befundart::Syntax);
                       });
  };
  for (auto& [stelle, text] : namen) {
    const tx::Textstelle s = tx::textstelle(inhalt, stelle, tx::CodePage::Cp850);
    if (!gemeldet(s, text)) lauf.push_back({s.zeile, s.spalte, std::move(text)});
  }
}

// One line: each run of line breaks becomes one blank.
std::string eine_zeile(const std::string& text) {
  std::string zeile_text;
  for (const char c : text) {
    const bool umbruch = c == '\r' || c == '\n';
    if (!umbruch)
      zeile_text += c;
    else if (!zeile_text.empty() && zeile_text.back() != ' ')
      zeile_text += ' ';
  }
  return zeile_text;
}

// Placeholders in the case's fields that would write, with the field's name,
// where the run refused one (else at the start).
void felder_dazu(std::vector<Befund>& lauf, const std::vector<std::size_t>& verweigert,
                 const std::string& inhalt) {
  const tx::Textstelle wo = verweigert.empty()
                                ? tx::Textstelle{1, 1}
                                : tx::textstelle(inhalt, verweigert.front(), tx::CodePage::Cp850);
  for (std::string& text : schreibende_felder())
    lauf.push_back({wo.zeile, wo.spalte, std::move(text)});
}

// The messages the run showed, at their placeholder, added to the findings.
void meldungen_dazu(std::vector<Befund>& lauf,
                    const std::vector<std::pair<std::size_t, std::string>>& meldungen,
                    const std::string& inhalt) {
  for (const auto& [stelle, text] : meldungen) {
    std::string zeile_text = eine_zeile(text);
    const tx::Textstelle s =
        stelle == npos ? tx::Textstelle{} : tx::textstelle(inhalt, stelle, tx::CodePage::Cp850);
    // An error whose cause is already named there is not named again.
    const bool schon = std::any_of(lauf.begin(), lauf.end(), [&](const Befund& b) {
      return b.zeile == s.zeile && b.spalte == s.spalte && zeile_text.find(b.text) != npos;
    });
    if (!schon) lauf.push_back({s.zeile, s.spalte, std::move(zeile_text)});
  }
}

// A letter or form template, read as the driver reads it: its index line,
// the names of its placeholders, and the run itself.
std::vector<Befund> pruefe_text(const fs::path& datei, const std::string& inhalt,
                                const std::string& name, bool mit_fall) {
  std::vector<Befund> befunde;
  // Letter or form, font and line height: as the driver takes them.
  const std::optional<Indexzeile> zeile = index_zeile(datei);
  const IndexEintrag e = zeile ? zeile->eintrag : IndexEintrag();
  const ErsterPlatzhalter erster = erster_platzhalter(inhalt);
  const bool form = zeile ? val(e.cZeileCM) != 0 : erster.positionen >= 2;
  if (zeile) pruefe_indexzeile(*zeile, datei.parent_path(), befunde);

  rt::Rahmen rahmen;
  Laufwerte werte;
  werte.cAusfuell = form && erster.cVariable == "''" ? "HTML" : "PDF";
  werte.cVariable = erster.cVariable;
  werte.cFAVp = program_text(datei.parent_path().filename().string()).substr(0, 1);
  erzeuge_laufvariablen(rahmen, werte);

  // Names and what else shows without the case.
  std::vector<std::pair<std::size_t, std::string>> namen =
      Namenspruefung(inhalt, form, datei.parent_path()).laufen();
  Probelauf lauf = probelauf(inhalt, name, e, form);
  namen_dazu(lauf.befunde, namen, inhalt);
  if (mit_fall) {
    felder_dazu(lauf.befunde, lauf.verweigert, inhalt);
    meldungen_dazu(lauf.befunde, lauf.meldungen, inhalt);
  }
  befunde.insert(befunde.end(), lauf.befunde.begin(), lauf.befunde.end());
  return befunde;
}

}  // namespace

std::vector<Befund> pruefe_vorlage(const fs::path& datei, std::string_view bytes,
                                   const std::string& name, bool mit_fall) {
  std::vector<Befund> befunde;
  const std::string datei_name = gross(program_text(datei.filename().string()));

  // An ODT template is the word processor's: it must be one of its text documents.
  if (endet_mit(datei_name, ".ODT")) {
    if (const auto m = plat::files::odt_mangel(bytes)) befunde.push_back({1, 1, odt_befund(*m)});
    return befunde;
  }

  const std::string inhalt = programmtext(bytes, befunde);
  if (datei_name.rfind("INDITEXT", 0) == 0 && endet_mit(datei_name, ".TXT")) {
    std::vector<Befund> index = pruefe_index(datei, inhalt);
    befunde.insert(befunde.end(), index.begin(), index.end());
    return befunde;
  }
  std::vector<Befund> text = pruefe_text(datei, inhalt, name, mit_fall);
  befunde.insert(befunde.end(), text.begin(), text.end());
  std::stable_sort(befunde.begin(), befunde.end(), [](const Befund& a, const Befund& b) {
    return a.zeile != b.zeile ? a.zeile < b.zeile : a.spalte < b.spalte;
  });
  return befunde;
}

}  // namespace docgen::drivers
