// The host's NTX indexes: seeks and the index order agree with Perl XBase's
// reader, damaged files are refused naming the index, and no write leaves the
// index stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/dbf_format.h"
#include "platform/tables/ntx_datei.h"
#include "platform/tables/struktur.h"
#include "platform/text/zahl.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/tabellen/ntx_gegenprobe.h"

namespace plat::tables {
namespace {

using rt::Value;

const std::vector<FeldDef> kFelder = {
    {"AUFTRNR", 'N', 6, 0}, {"NAME", 'C', 8, 0}, {"NOTIZ", 'M', 10, 0}};

// Written directly (a 50 000-record table takes milliseconds): record i has the
// case number `fall(i)` and the name `name(i)`; `geloescht(i)` marks it deleted.
// The names are stored as given (bytes in the code page `sprache` names).
template <class Fall, class Name, class Geloescht>
void schreibe_tabelle(const std::string& pfad, long n, Fall fall, Name name, Geloescht geloescht,
                      unsigned char sprache = 0) {
  erzeuge_tabelle(pfad, kFelder);
  std::string datei;
  {
    std::ifstream in(pfad, std::ios::binary);
    datei.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  DbfKopf k = lies_kopf(datei, datei.size(), pfad);
  datei.resize(static_cast<std::size_t>(k.kopf_laenge));
  for (long i = 1; i <= n; ++i) {
    datei += geloescht(i) ? '*' : ' ';
    datei += feld_roh(k.felder[0], Value(fall(i)), pfad);
    datei += feld_roh(k.felder[1], Value(name(i)), pfad);
    datei += std::string(10, ' ');
  }
  datei += static_cast<char>(kDateiEnde);
  std::string anfang = datei.substr(0, 8);
  setze_anzahl_datum(anfang, static_cast<std::uint32_t>(n), *text::Datum::aus_ymd(2026, 1, 2));
  datei.replace(0, 8, anfang);
  datei[29] = static_cast<char>(sprache);
  std::ofstream(pfad, std::ios::binary | std::ios::trunc) << datei;
}

std::string name_von(const Tabelle& t) { return t.lese("NAME").text(); }
std::string fall_von(const Tabelle& t) { return text::str(t.lese("AUFTRNR").zahl(), 6); }

std::unique_ptr<Tabelle> mit_ntx(const std::string& dbf, const std::string& ntx,
                                 Schluessel key = name_von) {
  auto t = oeffne_datei(dbf);
  t->setze_ntx(std::make_unique<NtxDatei>(ntx), std::move(key));
  return t;
}

std::vector<long> unsere_suche(Tabelle& t, const std::vector<std::string>& schluessel) {
  std::vector<long> r;
  for (const auto& k : schluessel) r.push_back(t.suche(k) ? t.recno() : 0);
  return r;
}

std::vector<long> vorwaerts(Tabelle& t) {
  std::vector<long> r;
  for (t.gehe_oben(); !t.eof(); t.skip()) r.push_back(t.recno());
  return r;
}

std::vector<long> rueckwaerts(Tabelle& t) {
  std::vector<long> r;
  t.gehe_zu(t.anzahl() + 1);
  for (t.skip(-1); !t.bof(); t.skip(-1)) r.push_back(t.recno());
  std::reverse(r.begin(), r.end());
  return r;
}

// Names with duplicates, blanks, prefixes of each other and bytes above 127.
std::string kleiner_name(long i) {
  static const char* namen[] = {"A",
                                "AB",
                                "ABC",
                                "AB C",
                                "",
                                "\x8E"
                                "rger",
                                "a",
                                "Zorn",
                                "A"};
  return std::string(namen[i % 9]) + (i % 4 == 0 ? "" : std::to_string(i % 3));
}

const std::vector<std::string> kKleineSuchen = {"A",
                                                "A ",
                                                "A       ",
                                                "A          ",
                                                "AB1",
                                                "AB C1",
                                                "AB C",
                                                "ABC2  ",
                                                "",
                                                "  ",
                                                "\x8E"
                                                "rger",
                                                "\x8E"
                                                "rger1",
                                                "a",
                                                "a2",
                                                "Zorn2",
                                                "Zorn3",
                                                "B",
                                                "0",
                                                "\x01",
                                                "\xFF",
                                                "AB1     x",
                                                "Zorn"};

// A small table through deep trees (three keys a page: keys inside the tree
// as well as in leaves) and through full pages: every seek and both walks as
// Perl XBase finds them.
TEST(Ntx, SeeksAndOrderAgreeWithPerlXBase) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "KLEIN.DBF";
  schreibe_tabelle(
      dbf, 400, [](long i) { return static_cast<double>(i % 50); }, kleiner_name,
      [](long i) { return i % 7 == 3 || kleiner_name(i) == "Zorn1"; });
  for (int max : {3, 4, 0}) {
    SCOPED_TRACE("max " + std::to_string(max));
    const std::string ntx = dir / ("NAME" + std::to_string(max) + ".NTX");
    bt::test::ntx_schreiben(dbf, ntx, "NAME", "NAME", max);
    auto t = mit_ntx(dbf, ntx);
    EXPECT_EQ(unsere_suche(*t, kKleineSuchen), bt::test::ntx_perl_suche(dbf, ntx, kKleineSuchen));
    const auto liste = bt::test::ntx_perl_liste(dbf, ntx);
    ASSERT_FALSE(liste.empty());
    EXPECT_EQ(vorwaerts(*t), liste);
    EXPECT_EQ(rueckwaerts(*t), liste);
    // From a record reached by number the walk goes on in index order.
    t->gehe_zu(liste[100]);
    t->skip(2);
    EXPECT_EQ(t->recno(), liste[102]);
    t->skip(-3);
    EXPECT_EQ(t->recno(), liste[99]);
  }
}

// A case-items table of 50 000 records with duplicate keys (about 2.5 per
// case), deleted records and a case whose items are all deleted.
TEST(Ntx, FiftyThousandRecordsAgreeWithPerlXBase) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "POSTEN.DBF";
  const auto fall = [](long i) { return static_cast<double>((i * 7919) % 20000 + 1); };
  schreibe_tabelle(
      dbf, 50000, fall, [](long i) { return "N" + std::to_string((i * 31) % 3000); },
      [&](long i) { return i % 13 == 0 || fall(i) == 4711; });
  const std::string ntx = dir / "POSTEN.NTX";
  bt::test::ntx_schreiben(dbf, ntx, "STR(AUFTRNR,6)", "AUFTRNR");
  // Absent first: all deleted, not there, no trailing-blank match, too long.
  std::vector<std::string> suchen = {"  4711", "  4711 ", "     0",  " 20001", "",
                                     "4711",   "999999",  "  4711x", " 20000", "     1"};
  for (long f = 1; f <= 20000; f += 97) suchen.push_back(text::str(static_cast<double>(f), 6));
  auto t = mit_ntx(dbf, ntx, fall_von);
  const auto perl = bt::test::ntx_perl_suche(dbf, ntx, suchen);
  EXPECT_EQ(unsere_suche(*t, suchen), perl);
  ASSERT_EQ(perl.size(), suchen.size());
  EXPECT_EQ(std::vector<long>(perl.begin(), perl.begin() + 8), std::vector<long>(8, 0));
  EXPECT_GT(std::count_if(perl.begin() + 8, perl.end(), [](long r) { return r > 0; }), 200);
  EXPECT_EQ(vorwaerts(*t), bt::test::ntx_perl_liste(dbf, ntx));
}

std::string lies(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void setze16(std::string& b, std::size_t pos, unsigned v) {
  b[pos] = static_cast<char>(v & 0xFF);
  b[pos + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void setze32(std::string& b, std::size_t pos, std::uint32_t v) {
  setze16(b, pos, v & 0xFFFF);
  setze16(b, pos + 2, v >> 16);
}
unsigned u16(const std::string& b, std::size_t pos) {
  return static_cast<unsigned char>(b[pos]) | static_cast<unsigned char>(b[pos + 1]) << 8;
}
std::uint32_t u32(const std::string& b, std::size_t pos) {
  return u16(b, pos) | u16(b, pos + 2) << 16;
}

// Places in a valid index file (three keys a page, several levels).
struct Orte {
  std::size_t wurzel, inneres, blatt;  // file offsets of pages
  std::size_t eintrag(const std::string& b, std::size_t seite, int i) const {
    return seite + u16(b, seite + 2 + 2 * static_cast<std::size_t>(i));
  }
};
Orte orte(const std::string& b) {
  Orte o{};
  o.wurzel = u32(b, 4);
  o.inneres = u32(b, o.eintrag(b, o.wurzel, 0));  // first page below the root
  o.blatt = o.inneres;
  while (u32(b, o.eintrag(b, o.blatt, 0)) != 0) o.blatt = u32(b, o.eintrag(b, o.blatt, 0));
  return o;
}

// Keys are the table's bytes in its own code page: a Windows-1252 table is
// sought with the program's code page 850 text, and walks in the order of its
// 1252 bytes, as Perl XBase reads the same file.
TEST(Ntx, KeysAreTheTablesBytesInItsCodePage) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "CP1252.DBF";
  static const char* namen[] = {"M\xFCller",
                                "Mueller",
                                "Stra\xDF"
                                "e",
                                "\xC4rger",
                                "Zorn",
                                "\xE9t\xE9"};
  schreibe_tabelle(
      dbf, 30, [](long i) { return static_cast<double>(i); },
      [](long i) { return std::string(namen[i % 6]); }, [](long i) { return i == 7; }, 0x03);
  const std::string ntx = dir / "NAME.NTX";
  bt::test::ntx_schreiben(dbf, ntx, "NAME", "NAME", 3);
  auto t = mit_ntx(dbf, ntx);
  EXPECT_EQ(unsere_suche(*t, {"M\x81ller",
                              "Stra\xE1"
                              "e",
                              "\x8E"
                              "rger",
                              "\x82t\x82", "\xB0"}),
            bt::test::ntx_perl_suche(dbf, ntx,
                                     {"M\xFCller",
                                      "Stra\xDF"
                                      "e",
                                      "\xC4rger", "\xE9t\xE9", "?"}));
  ASSERT_TRUE(t->suche("\x82t\x82"));
  EXPECT_EQ(t->lese("NAME").text(), "\x82t\x82     ");  // read in code page 850
  EXPECT_FALSE(t->suche("\xB0"));                       // a character 1252 lacks matches no key
  EXPECT_EQ(vorwaerts(*t), bt::test::ntx_perl_liste(dbf, ntx));
}

// Each damage is refused with a message naming the index, at open or at the
// first walk that meets it; the index stays refused, and the table is not
// touched.
TEST(Ntx, DamagedIndexesAreRefusedNamingTheFile) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "KLEIN.DBF";
  schreibe_tabelle(
      dbf, 400, [](long i) { return static_cast<double>(i % 50); }, kleiner_name,
      [](long) { return false; });
  const std::string gut = dir / "GUT.NTX";
  bt::test::ntx_schreiben(dbf, gut, "NAME", "NAME", 3);
  const std::string vorlage = lies(gut);
  const Orte o = orte(vorlage);
  ASSERT_NE(o.inneres, o.blatt) << "the fixture has three levels";
  const std::string tabelle_vorher = lies(dbf);
  struct Fall {
    const char* was;
    std::function<void(std::string&)> aendere;
    const char* erwartet;
  };
  const std::vector<Fall> faelle = {
      {"conditional index", [](std::string& b) { setze16(b, 0, 7); },
       "bedingter Index (FOR) und wird nicht unterstützt"},
      {"unknown signature", [](std::string& b) { setze16(b, 0, 0x4242); }, "unbekannte Kennung"},
      {"shorter than its header", [](std::string& b) { b.resize(700); }, "kürzer als ihr Kopf"},
      {"item size against key size", [](std::string& b) { setze16(b, 12, 20); },
       "Eintragsgröße 20"},
      {"more keys a page than fit", [](std::string& b) { setze16(b, 18, 60); },
       "passen nicht auf eine Seite"},
      {"expression without its end",
       [](std::string& b) { std::fill(b.begin() + 22, b.begin() + 278, 'X'); }, "endet nicht"},
      {"root outside the file",
       [](std::string& b) { setze32(b, 4, static_cast<std::uint32_t>(b.size())); }, "Wurzelseite"},
      {"a page counting too many keys", [&](std::string& b) { setze16(b, o.blatt, 4); },
       "zählt 4 Schlüssel"},
      {"an item outside its page", [&](std::string& b) { setze16(b, o.blatt + 2, 1020); },
       "außerhalb der Seite"},
      {"a pointer to a page that is not there",
       [&](std::string& b) { setze32(b, o.eintrag(b, o.wurzel, 0), 0x40000000); },
       "die es nicht gibt"},
      {"a page pointing back to the root",
       [&](std::string& b) {
         setze32(b, o.eintrag(b, o.inneres, 0), static_cast<std::uint32_t>(o.wurzel));
       },
       "beschädigt"},
      {"a leaf pointing into the tree",
       [&](std::string& b) {
         setze32(b, o.eintrag(b, o.blatt, 1), static_cast<std::uint32_t>(o.inneres));
       },
       "mischt Blatt- und Verweiseinträge"},
      {"keys out of order", [&](std::string& b) { b[o.eintrag(b, o.blatt, 0) + 8] = '\x7F'; },
       "nicht in Reihenfolge"},
      {"record 0", [&](std::string& b) { setze32(b, o.eintrag(b, o.blatt, 1) + 4, 0); },
       "nennt Satz 0"},
      {"a record past the table's end",
       [&](std::string& b) { setze32(b, o.eintrag(b, o.blatt, 1) + 4, 401); },
       "nennt Satz 401, die Tabelle"},
      {"a record under another key",
       [&](std::string& b) {
         std::swap_ranges(b.begin() + static_cast<long>(o.eintrag(b, o.blatt, 0)) + 4,
                          b.begin() + static_cast<long>(o.eintrag(b, o.blatt, 0)) + 8,
                          b.begin() + static_cast<long>(o.eintrag(b, o.wurzel, 0)) + 4);
       },
       "passt nicht zur Tabelle"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    std::string b = vorlage;
    f.aendere(b);
    const std::string ntx = dir / "KAPUTT.NTX";
    std::ofstream(ntx, std::ios::binary | std::ios::trunc) << b;
    std::string meldung;
    try {
      auto t = mit_ntx(dbf, ntx);
      (void)vorwaerts(*t);
      (void)rueckwaerts(*t);
      (void)unsere_suche(*t, kKleineSuchen);
    } catch (const TabellenFehler& e) {
      meldung = e.utf8();
    }
    EXPECT_NE(meldung.find("Der Index " + ntx), std::string::npos) << meldung;
    EXPECT_NE(meldung.find(f.erwartet), std::string::npos) << meldung;
  }
  EXPECT_EQ(lies(dbf), tabelle_vorher);

  // Refused for good: the next seek says so again, without walking.
  std::string b = vorlage;
  setze32(b, o.eintrag(b, o.blatt, 1) + 4, 401);
  std::ofstream(dir / "KAPUTT.NTX", std::ios::binary | std::ios::trunc) << b;
  auto t = mit_ntx(dbf, dir / "KAPUTT.NTX");
  const auto index_fehler = [](auto&& f) {
    try {
      f();
    } catch (const TabellenFehler& e) {
      return e.art() == TabellenFehler::Art::Index;
    }
    return false;
  };
  EXPECT_TRUE(index_fehler([&] { vorwaerts(*t); }));
  std::ofstream(dir / "KAPUTT.NTX", std::ios::binary | std::ios::trunc) << vorlage;
  EXPECT_TRUE(index_fehler([&] { (void)t->suche("A"); }));
  EXPECT_TRUE(t->eof());
}

// No write may leave the host's index stale: a key change, an append and a
// zap are refused (nothing written), every other write goes through.
TEST(Ntx, WritesThatWouldLeaveTheIndexStaleAreRefused) {
  bt::test::TempOrdner dir;
  const std::string dbf = dir / "KLEIN.DBF";
  schreibe_tabelle(
      dbf, 40, [](long i) { return static_cast<double>(i); }, kleiner_name,
      [](long) { return false; });
  const std::string ntx = dir / "NAME.NTX";
  bt::test::ntx_schreiben(dbf, ntx, "NAME", "NAME");
  const std::string vorher = lies(dbf);
  auto refused = [&](const std::function<void()>& schreiben, const std::string& erwartet) {
    try {
      schreiben();
      ADD_FAILURE() << erwartet;
    } catch (const TabellenFehler& e) {
      EXPECT_NE(e.utf8().find(erwartet), std::string::npos) << e.utf8();
      EXPECT_NE(e.utf8().find(ntx + " w\xC3\xBCrde"), std::string::npos) << e.utf8();
    }
  };
  long r = 0;
  {
    auto t = mit_ntx(dbf, ntx);
    ASSERT_TRUE(t->suche("AB1"));
    r = t->recno();
    refused([&] { t->schreibe("NAME", Value("AB2")); }, "Das Feld NAME der Tabelle " + dbf);
    EXPECT_EQ(t->lese("NAME").text(), "AB1     ");
    refused([&] { t->anhaengen(); }, "An die Tabelle " + dbf + " wird kein Satz angeh");
    t->setze_index(fall_von);  // another active index: the host's index is still guarded
    refused([&] { t->schreibe(2, Value("X")); }, "Das Feld NAME");
    t->commit();
    t.reset();
    EXPECT_EQ(lies(dbf), vorher);

    t = mit_ntx(dbf, ntx);
    t->gehe_zu(r);
    t->schreibe("NAME", Value("AB1  "));  // the same key
    t->schreibe("AUFTRNR", Value(99));
    t->schreibe("NOTIZ", Value("Notiz zum Posten"));
    t->loesche();
    t->commit();
  }
  auto t = oeffne_datei(dbf);
  t->gehe_zu(r);
  EXPECT_EQ(t->lese("AUFTRNR").zahl(), 99);
  EXPECT_EQ(t->lese("NOTIZ").text(), "Notiz zum Posten");
  EXPECT_TRUE(t->geloescht());
  t.reset();

  // A key that reads the memo: the memo text is checked before it is written.
  auto x = oeffne_datei(dbf, "", true);
  x->setze_ntx(std::make_unique<NtxDatei>(ntx),
               [](const Tabelle& s) { return s.lese("NOTIZ").text().substr(0, 4); });
  x->gehe_zu(r);
  const std::string dbt_vorher = lies(dir / "KLEIN.DBT");
  refused([&] { x->schreibe("NOTIZ", Value("Neue Notiz")); }, "Das Feld NOTIZ");
  EXPECT_EQ(x->lese("NOTIZ").text(), "Notiz zum Posten");
  x->schreibe("NOTIZ", Value("Notiz, laenger"));
  refused([&] { x->zap(); }, "Die Tabelle " + dbf + " wird nicht geleert");
  x.reset();
  EXPECT_EQ(lies(dir / "KLEIN.DBT").size() > dbt_vorher.size(), true);
}

}  // namespace
}  // namespace plat::tables
