/*
 * Sets up the host data for one case. The constructor makes the data folder absolute, reads its
 * settings file, creates fixed variables, the plain settings variables and the caller's values in
 * its Rahmen, opens each configured work area with its index, positions area 1 on the case and
 * every other area by its seek expression, then evaluates the expression variables and selects
 * area 1. Expression variables come after positioning, so they read the records of the case.
 * Opened areas are listed in geoeffnet_ and closed when the constructor fails and in the
 * destructor; table errors are rethrown as HostFehler.
 */
#include "docgen/host/host_daten.h"

#include <strings.h>

#include <memory>

#include "platform/expr/expr.h"
#include "platform/expr/fehler.h"
#include "platform/files/pfad.h"
#include "platform/runtime/value.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/ntx_datei.h"
#include "platform/text/codepage.h"
#include "platform/text/datum.h"

namespace docgen {
namespace fs = std::filesystem;
namespace tables = plat::tables;
using plat::rt::Value;

namespace {

std::string utf8(const std::string& cp850) {
  // Lossy, so a character without a UTF-8 counterpart cannot make a message itself fail.
  return plat::text::convert_lossy(cp850, plat::text::CodePage::Cp850, plat::text::CodePage::Utf8);
}

// The file `name` in `ordner`, its name matched without regard to case.
fs::path finde_datei(const fs::path& ordner, const std::string& name) {
  fs::path genau = ordner / name;
  // The exact name wins; otherwise the folder is scanned for an equal-length name that matches
  // ignoring case ("EINSTELLUNGEN.INI"). With no match or an unreadable folder the exact path is
  // returned, and opening it reports the missing file.
  if (fs::exists(genau)) return genau;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ordner, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() == name.size() && ::strncasecmp(n.c_str(), name.c_str(), n.size()) == 0)
      return e.path();
  }
  return genau;
}

// Hungarian prefix: a lower-case type letter followed by an upper-case
// letter, a digit or "_" ("nV", "dHeute").
char praefix(const std::string& name) {
  // "nV" gives 'n' and "dHeute" 'd', while "name" (second letter lower case) and one-letter names
  // give 'c', which is read as text.
  if (name.size() < 2 || !std::islower(static_cast<unsigned char>(name[0]))) return 'c';
  const auto z = static_cast<unsigned char>(name[1]);
  if (!(std::isupper(z) || std::isdigit(z) || z == '_')) return 'c';
  return name[0];
}

Value einfacher_wert(const VariablenEinstellung& v, const std::string& quelle) {
  auto fehler = [&](const std::string& was) {
    return HostFehler(quelle + ", Zeile " + std::to_string(v.zeile) + ": " + v.name + ": " + was);
  };
  // For an object member the prefix of the member decides: "oBest:nPreis" is read as a number.
  switch (praefix(v.glied.empty() ? v.name : v.glied)) {
    case 'n': {
      std::size_t n = 0;
      double d = 0;
      try {
        // stod may stop early, so n must reach the end: "1.5x" stops at 3 of 4 characters and is
        // refused; a value without digits or out of range throws and is treated as n = 0.
        d = std::stod(v.wert, &n);
      } catch (const std::exception&) {
        n = 0;
      }
      if (v.wert.empty() || n != v.wert.size())
        throw fehler("\"" + utf8(v.wert) + "\" ist keine Zahl");
      return Value(d);
    }
    case 'l':
      if (v.wert == "T" || v.wert == ".T.") return Value(true);
      // An empty logical value counts as false.
      if (v.wert == "F" || v.wert == ".F." || v.wert.empty()) return Value(false);
      throw fehler("\"" + utf8(v.wert) + "\" ist kein logischer Wert (T oder F)");
    case 'd': {
      auto d = plat::text::Datum::aus_dtoc(v.wert);
      if (!d) throw fehler("\"" + utf8(v.wert) + "\" ist kein Datum (TT.MM.JJJJ)");
      return Value(*d);
    }
    default:
      // Every other prefix keeps the value as text in code page 850.
      return Value(v.wert);
  }
}

void setze(const std::string& name, const std::string& glied, Value wert,
           plat::rt::Rahmen& rahmen) {
  if (glied.empty()) {
    rahmen.erzeuge(name, std::move(wert));
    return;
  }
  // A member goes into an existing object variable found by name; if none exists or it is no
  // object, a new empty object is created in the frame first.
  Value* o = plat::rt::finde_variable(name);
  if (!o || !o->ist_objekt())
    o = &rahmen.erzeuge(name, Value(std::make_shared<plat::rt::Object>()));
  std::string schluessel = glied;
  // Member keys are stored in upper case, so "tw2" and "TW2" name the same member.
  for (char& c : schluessel) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  o->objekt()->members[schluessel] = std::move(wert);
}

// Whether the table holds the case `fall` as a deleted record only.
bool geloeschter_fall(tables::Tabelle& t, long fall) {
  // Walks every record by number, because the moves used by positioning pass over deleted records.
  for (long r = 1; r <= t.anzahl(); ++r) {
    t.gehe_zu(r);
    if (t.geloescht() && t.lese("auftrnr").zahl() == static_cast<double>(fall)) return true;
  }
  return false;
}

}  // namespace

// Names the data folder as a drive path in code page 850: the first letter C to Z whose laufwerk
// root contains the folder gives "X:\" plus each part followed by "\", so a folder daten under the
// root of D becomes "D:\daten\". Without such a drive the folder path itself gets a trailing
// backslash.
std::string datver_text(const fs::path& datenordner) {
  std::error_code ec;
  const fs::path ordner = fs::weakly_canonical(datenordner, ec);
  for (char b = 'C'; b <= 'Z'; ++b) {
    const fs::path wurzel = fs::weakly_canonical(plat::files::laufwerk(b), ec);
    const fs::path rel = ordner.lexically_relative(wurzel);
    // An empty relative path means the folder shares no root with the drive; a leading ".." means
    // it lies outside it.
    if (rel.empty() || *rel.begin() == "..") continue;
    std::string text = std::string(1, b) + ":\\";
    for (const auto& teil : rel) {
      if (teil == ".") continue;
      text += teil.string() + "\\";
    }
    return plat::text::convert_lossy(text, plat::text::CodePage::Utf8, plat::text::CodePage::Cp850);
  }
  return plat::text::convert_lossy(ordner.string() + "\\", plat::text::CodePage::Utf8,
                                   plat::text::CodePage::Cp850);
}

HostDaten::HostDaten(const HostAufruf& aufruf) : aufruf_(aufruf) {
  // Absolute, so that the host may make the data folder its current folder.
  std::error_code ec;
  // lexically_normal keeps a trailing separator as an empty filename, which the next step removes:
  // "/x/daten/" becomes "/x/daten".
  aufruf_.datenordner = fs::absolute(aufruf_.datenordner, ec).lexically_normal();
  if (!aufruf_.datenordner.empty() && aufruf_.datenordner.filename().empty())
    aufruf_.datenordner = aufruf_.datenordner.parent_path();  // no trailing slash
  if (!fs::is_directory(aufruf_.datenordner))
    throw HostFehler("Den Datenordner " + aufruf_.datenordner.string() +
                     " gibt es nicht. Bitte prüfen Sie, ob das Laufwerk verbunden ist.");
  einstellungen_ = lies_einstellungen(finde_datei(aufruf_.datenordner, kEinstellungsdatei));
  plat::expr::setze_fehlerprotokoll(aufruf_.datenordner / "fehler.log");
  try {
    rahmen_.erzeuge("cDatver", Value(datver_text(aufruf_.datenordner)));
    rahmen_.erzeuge("CRLF", Value("\r\n"));
    rahmen_.erzeuge("oCB", Value());
    // Written by the choice windows: the chosen entry and how the window was left.
    rahmen_.erzeuge("cFormName", Value(""));
    rahmen_.erzeuge("cString", Value(""));
    // The plain settings variables come before the caller's values of aufruf_.setzen, which are
    // created next.
    erzeuge_variablen(false);
    for (const auto& [name, wert] : aufruf_.setzen) rahmen_.erzeuge(name, Value(wert));
    oeffne_bereiche();
    positioniere(aufruf_.fall);
    // Evaluated only now, with every area positioned on the case.
    erzeuge_variablen(true);
    tables::waehle(1);
  } catch (...) {
    // On any failure the areas opened so far are closed before the error goes on, since the
    // destructor does not run for a half-built object.
    for (int b : geoeffnet_) tables::schliesse(b);
    throw;
  }
}

HostDaten::~HostDaten() {
  for (int b : geoeffnet_) {
    try {
      // A failure to close one area is swallowed so that the remaining areas are still closed.
      tables::schliesse(b);
    } catch (const tables::TabellenFehler&) {  // NOLINT(bugprone-empty-catch): closing the rest
                                               // matters more
    }
  }
}

void HostDaten::erzeuge_variablen(bool ausdruecke) {
  for (const auto& v : einstellungen_.variablen) {
    if (v.ausdruck != ausdruecke) continue;
    // An expression variable without member is left out when the caller set the same name
    // (ignoring case), so the caller's value stays.
    if (ausdruecke && v.glied.empty()) {
      bool von_aussen = false;
      for (const auto& s : aufruf_.setzen)
        if (::strcasecmp(s.first.c_str(), v.name.c_str()) == 0) von_aussen = true;
      if (von_aussen) continue;
    }
    setze(v.name, v.glied,
          ausdruecke ? plat::expr::auswerten(v.wert) : einfacher_wert(v, einstellungen_.quelle),
          rahmen_);
  }
}

void HostDaten::oeffne_bereiche() {
  for (const auto& b : einstellungen_.bereiche) {
    const fs::path pfad = finde_datei(aufruf_.datenordner, b.datei);
    try {
      tables::oeffne(b.nr, pfad.string(), b.alias);
    } catch (const tables::TabellenFehler& f) {
      throw HostFehler(f.utf8());
    }
    // An area is recorded only after it opened, so cleanup closes only open areas.
    geoeffnet_.push_back(b.nr);
    // An NTX file replaces the index expression; the parser refuses an area naming both.
    if (!b.ntx.empty()) {
      oeffne_ntx(b);
      continue;
    }
    if (b.index.empty()) continue;
    {
      tables::BereichWahren w;
      tables::waehle(b.nr);
      // The type is checked with this area selected, so field names in the expression refer to its
      // table.
      const std::string typ = plat::expr::typ_pruefen(b.index);
      // The key must be text; type "U" is accepted only when the table has no record.
      if (typ != "C" && !(typ == "U" && tables::tabelle(b.nr)->anzahl() == 0))
        throw HostFehler(einstellungen_.quelle + ", Zeile " + std::to_string(b.zeile) +
                         ": der Index \"" + utf8(b.index) + "\" von Bereich " +
                         std::to_string(b.nr) + " ergibt keinen Text (Typ " + typ + ")");
    }
    const int nr = b.nr;
    const std::string ausdruck = b.index;
    // The key function captures the area number and the expression by value and evaluates it in
    // its own area each time the table asks for a key; a non-text result throws.
    tables::tabelle(nr)->setze_index([nr, ausdruck](const tables::Tabelle&) {
      tables::BereichWahren w;
      tables::waehle(nr);
      const Value v = plat::expr::auswerten(ausdruck);
      if (!v.ist_text())
        throw HostFehler("Der Index \"" + utf8(ausdruck) + "\" ergibt keinen Text");
      return v.text();
    });
  }
}

// The host's index file: its key expression comes from its header and must
// give a text or a date (a date's key is its DTOS text, as the host stores it).
void HostDaten::oeffne_ntx(const BereichEinstellung& b) {
  const std::string pfad = finde_datei(aufruf_.datenordner, b.ntx).string();
  std::unique_ptr<tables::NtxDatei> ntx;
  try {
    ntx = std::make_unique<tables::NtxDatei>(pfad);
  } catch (const tables::TabellenFehler& f) {
    throw HostFehler(f.utf8());
  }
  // The expression is stored in the table's code page; the evaluator reads 850.
  std::string ausdruck = ntx->kopf().ausdruck;
  // The header stores the key in the table's code page, which the evaluator cannot read until it
  // is converted to 850.
  tables::tabelle(b.nr)->zeichensatz().nach_850(ausdruck);
  std::string typ;
  {
    tables::BereichWahren w;
    tables::waehle(b.nr);
    typ = plat::expr::typ_pruefen(ausdruck);
  }
  // Only text and date keys are accepted; a numeric key gets an extra hint in the message.
  if (typ != "C" && typ != "D")
    throw HostFehler("Der Index " + pfad + " ist nicht verwendbar: seinen Schlüssel \"" +
                     utf8(ausdruck) + "\" kann dieses Programm nicht auswerten (Typ " + typ +
                     (typ == "N" ? ", Zahlenschlüssel werden nicht unterstützt" : "") + ")");
  const int nr = b.nr;
  tables::Tabelle* t = tables::tabelle(nr);
  try {
    t->setze_ntx(std::move(ntx), [nr, ausdruck, pfad](const tables::Tabelle&) {
      tables::BereichWahren w;
      tables::waehle(nr);
      const Value v = plat::expr::auswerten(ausdruck);
      if (v.ist_text()) return v.text();
      // A date key becomes its DTOS text, matching the keys stored in the file.
      if (v.ist_datum()) return v.datum().dtos();
      throw tables::ntx_fehler("Der Schlüssel \"" + utf8(ausdruck) + "\" des Index " + pfad +
                               " ergibt weder Text noch Datum");
    });
  } catch (const tables::TabellenFehler& f) {
    throw HostFehler(f.utf8());
  }
}

void HostDaten::positioniere(std::optional<long> fall) {
  try {
    positioniere_bereiche(fall);
  } catch (const tables::TabellenFehler& f) {
    throw HostFehler(f.utf8());  // a refused index, a damaged record
  }
}

void HostDaten::positioniere_bereiche(std::optional<long> fall) {
  tables::Tabelle* eins = tables::tabelle(1);
  if (eins) {
    // Area 1 starts at its first record; without a case it stays there.
    eins->gehe_oben();
    if (fall) {
      // feld_pos 0 means the table has no auftrnr field.
      if (eins->feld_pos("auftrnr") == 0)
        throw HostFehler("Die Tabelle " + eins->pfad() + " in Bereich 1 hat kein Feld auftrnr");
      // A linear scan comparing numbers: case 42 stops at the first record whose auftrnr is 42,
      // else the scan ends at eof.
      while (!eins->eof() && eins->lese("auftrnr").zahl() != static_cast<double>(*fall))
        eins->skip();
      if (eins->eof()) {
        // Moves pass over deleted records; a deleted case is named as such.
        if (geloeschter_fall(*eins, *fall))
          throw HostFehler("Der Fall " + std::to_string(*fall) + " ist in " + eins->pfad() +
                           " gelöscht. Bitte wählen Sie einen anderen Fall.");
        throw HostFehler("Den Fall " + std::to_string(*fall) + " gibt es nicht in " + eins->pfad() +
                         ". Bitte prüfen Sie die Fallnummer.");
      }
    }
  } else if (fall) {
    // An empty area 1 is accepted only when no case was asked for.
    throw HostFehler("In Bereich 1 ist keine Tabelle geöffnet; der Fall " + std::to_string(*fall) +
                     " lässt sich nicht einstellen");
  }
  for (const auto& b : einstellungen_.bereiche) {
    // Area 1 was positioned above; it must be, because seek expressions such as "STR(1->auftrnr,
    // 6)" read its current record.
    if (b.nr == 1) continue;
    tables::Tabelle* t = tables::tabelle(b.nr);
    // An area without suche is set to its first record.
    if (b.suche.empty()) {
      t->gehe_oben();
      continue;
    }
    // Seeking needs a key from index or ntx; a suche without one is a settings error.
    if (!t->hat_index())
      throw HostFehler(einstellungen_.quelle + ", Zeile " + std::to_string(b.zeile) + ": Bereich " +
                       std::to_string(b.nr) + " hat keinen index zum Suchen");
    tables::BereichWahren w;
    tables::waehle(b.nr);
    const Value k = plat::expr::auswerten(b.suche);
    // The seek value must be text, like the index keys it is compared with.
    if (!k.ist_text())
      throw HostFehler(einstellungen_.quelle + ", Zeile " + std::to_string(b.zeile) +
                       ": die Suche \"" + utf8(b.suche) + "\" ergibt keinen Text");
    t->suche(k.text());
  }
}

}  // namespace docgen
