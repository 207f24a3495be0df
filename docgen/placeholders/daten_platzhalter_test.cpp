// Placeholders that come out of case data (a field, a variable, a function's
// result) are still replaced, but nothing in them writes or starts a
// program; the same calls written in the template itself run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "docgen/placeholders/platzhalter.h"
#include "docgen/placeholders/zerlegung.h"
#include "platform/expr/eingebaut.h"
#include "platform/expr/fehler.h"
#include "platform/files/pfad.h"
#include "platform/runtime/funktionen.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::rt::Value;
using Bestand = std::map<std::string, std::string>;

// Every file below `ordner` with its content.
Bestand bestand(const std::string& ordner) {
  Bestand b;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ordner, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) {
      b[it->path().string() + "/"] = "";
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    b[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return b;
}

std::string lies(const std::string& datei) {
  std::ifstream in(datei, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A case, drive C: with C:\DERA in a folder of its own, recording launchers
// at the office programs' paths and the error log in the case's folder.
class DatenPlatzhalterTest : public ::testing::Test {
 protected:
  DatenPlatzhalterTest() {
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    fs::create_directories(laufwerk_ / "DERA");
    for (const char* p : {"C:\\Program Files\\LibreOffice\\program\\swriter.exe",
                          "C:\\Program Files\\LibreOffice\\program\\sdraw.exe"})
      rec_.installiere(p, "programm");
    fall_.setze_variable("cDatver", Value(fall_.ordner().string() + "\\"));
    log_ = aufrufe_ / "fehler.log";
    plat::expr::setze_fehlerprotokoll(log_);
  }
  ~DatenPlatzhalterTest() override {
    plat::expr::setze_fehlerprotokoll({});
    plat::files::vergiss_laufwerke();
  }

  // What the run may change: the drive, the case's tables and the programs started.
  Bestand alles() const {
    Bestand b = bestand(laufwerk_.pfad());
    for (auto& [k, v] : bestand(fall_.ordner().string())) b[k] = v;
    b["programme"] = std::to_string(rec_.aufrufe("programm").size());
    return b;
  }

  bt::test::TempOrdner laufwerk_;
  bt::test::TempOrdner aufrufe_;
  bt::test::Aufzeichnung rec_{aufrufe_ / "aufrufe"};
  test::TestFall fall_;
  std::string log_;
};

// The calls of the functions that write, as a template would write them.
struct Schreiber {
  const char* aufruf;
  const char* geschrieben;  // a file below the drive that the call makes; "" for none to check
};
const std::vector<Schreiber>& schreiber() {
  static const std::vector<Schreiber> s = {
      {"SwapDB(1,9,'FALL','SWAP.DBF',1)", "DERA/SWAP.DBF"},
      {"SwapDB(1,9,'FALL','..\\X.DBF',1)", ""},
      {"FExport(1)", "DERA/_DB/FEx_FALL.DBF"},
      {"HTML_Brief_1('Text')", "DERA/HTML_Brief.html"},
      {"HTML_Form_1('x','F\\Antrag.txt')", ""},
      {"HTML_Form_01('x','F\\Antrag.txt')", ""},
      {"ODT_Form_1('x','','','','','','','','F\\Antrag.odt')", ""},
  };
  return s;
}

TEST_F(DatenPlatzhalterTest, AWritingCallInCaseDataIsRefusedAndWritesNothing) {
  // Through a field (read by the template directly or by a function) and
  // through a variable; the value's placeholder ends at its blank.
  struct Weg {
    const char* was;
    const char* vorlage;
    bool feld;
  };
  const std::vector<Weg> wege = {
      {"a field", "Ort: $(1->notiz) Ende", true},
      {"a function's result", "Ort: $(OhnePrompt(1->notiz)) Ende", true},
      {"a variable", "Ort: $(cDaten) Ende", false},
      {"a value read again twice", "Ort: $(cUmweg) Ende", false},
      {"a text handed to VariFunkErsatz_1", "Ort: $(VariFunkErsatz_1(cDaten)) Ende", false},
      {"a code block in a variable", "Ort: $(cBlock) Ende", false},
  };
  fall_.setze_variable("cUmweg", Value("$(cDaten) "));
  for (const auto& s : schreiber()) {
    for (const auto& w : wege) {
      SCOPED_TRACE(std::string(s.aufruf) + " through " + w.was);
      const std::string wert = std::string("$(") + s.aufruf + ") ";
      if (w.feld)
        fall_.setze_fall("notiz", Value(wert));
      else
        fall_.setze_variable("cDaten", Value(wert));
      fall_.setze_variable("cBlock", Value(std::string("$({||") + s.aufruf + "}) "));
      fs::remove(log_);
      fall_.benutzer().leere_protokoll();
      const Bestand vorher = alles();
      const std::uint64_t verbote = plat::rt::schreibverbote();

      const std::string text = VariFunkErsatz_1(w.vorlage);

      EXPECT_EQ(alles(), vorher);
      EXPECT_GT(plat::rt::schreibverbote(), verbote);
      EXPECT_NE(text.find("X X X X X"), std::string::npos) << text;
      EXPECT_EQ(text.rfind("Ort: ", 0), 0u) << text;
      const auto meldungen = fall_.benutzer().meldungen();
      ASSERT_FALSE(meldungen.empty());
      EXPECT_EQ(meldungen.front().rfind("Fehler bei der Variablen:", 0), 0u) << meldungen.front();
      const std::string log = lies(log_);
      EXPECT_NE(log.find("Fall 4711"), std::string::npos) << log;
      EXPECT_NE(log.find(s.aufruf), std::string::npos) << log;
    }
  }
}

TEST_F(DatenPlatzhalterTest, TheSameCallsWrittenInTheTemplateRun) {
  for (const auto& s : schreiber()) {
    SCOPED_TRACE(s.aufruf);
    const std::uint64_t verbote = plat::rt::schreibverbote();
    try {
      (void)VariFunkErsatz_1(std::string("$(") + s.aufruf + ") ");
    } catch (const plat::expr::AuswertungAbbruch&) {
      // A call that fails for want of its files has still run.
    }
    EXPECT_EQ(plat::rt::schreibverbote(), verbote);
    if (*s.geschrieben != '\0') {
      EXPECT_TRUE(fs::exists(laufwerk_ / s.geschrieben));
    }
  }
  EXPECT_FALSE(fs::exists(laufwerk_ / "X.DBF")) << "..\\ leads out of C:\\DERA";
}

TEST_F(DatenPlatzhalterTest, TextBlocksInDataAreFilledWithinTheReReadBudget) {
  fall_.setze_variable("cName", Value("Erika Musterfrau  "));
  fall_.setze_fall("notiz", Value("Sehr geehrte $(cName) , am $(1->messetag) in $(cOrtBlock) "));
  fall_.setze_variable("cOrtBlock", Value("$(ALLTRIM(1->messewo)) "));
  EXPECT_EQ(VariFunkErsatz_1("$(1->notiz) ."),
            "Sehr geehrte Erika Musterfrau , am Freitag in St. Marien .");

  // A chain of text blocks as deep as the re-reading allows is filled; one
  // deeper ends as a faulty placeholder, said once.
  const auto kette = [&](int tiefe) {
    for (int i = 0; i < tiefe; ++i)
      fall_.setze_variable("cB" + std::to_string(i), Value("$(cB" + std::to_string(i + 1) + ") "));
    fall_.setze_variable("cB" + std::to_string(tiefe), Value("Ende"));
  };
  kette(placeholders::kMaxTiefe - 1);
  fall_.benutzer().leere_protokoll();
  EXPECT_EQ(VariFunkErsatz_1("$(cB0) "), "Ende ");
  EXPECT_TRUE(fall_.benutzer().meldungen().empty());
  kette(placeholders::kMaxTiefe + 1);
  EXPECT_NE(VariFunkErsatz_1("$(cB0) ").find("X X X X X"), std::string::npos);
  EXPECT_EQ(fall_.benutzer().meldungen().size(), 1u);
}

TEST_F(DatenPlatzhalterTest, EveryRegisteredFunctionThatWritesCarriesTheFlag) {
  // A typical call of each of the generator's functions. Each one runs
  // through a field value: the drive, the case and the programs stay as they
  // were. One that writes without being registered as writing shows here; a
  // function added without a row here fails the first check.
  const std::map<std::string, std::string> aufrufe = {
      {"VARIFUNKERSATZ_1", "VariFunkErsatz_1('a')"},
      {"F_INFO", "F_Info('1->betrag')"},
      {"BRIEFADRESSE", "BriefAdresse(1)"},
      {"EFZUX", "EFzuX()"},
      {"EF_FRIEDHOF", "EF_Friedhof()"},
      {"EF_WOCHENTAG", "EF_Wochentag()"},
      {"EF_DATUM", "EF_Datum()"},
      {"EF_UHRZEIT", "EF_Uhrzeit()"},
      {"GRUENBETRAEGE", "GruenBetraege()"},
      {"AKOMMAB", "AkommaB()"},
      {"TRIMVT", "TrimVT('a')"},
      {"TRAUERFEIER", "Trauerfeier()"},
      {"SUCHEINDATEI", "SucheInDatei(3,'bezeichn','Kranz')"},
      {"OHNEPROMPT", "OhnePrompt('a: b')"},
      {"NEUESFORMULAR", "NeuesFormular('x')"},
      {"BUTTONFENSTER", "ButtonFenster({})"},
      {"LISTBOXFENSTER", "ListboxFenster({},0,@cFormName)"},
      {"DATEISTRUKTUR", "DateiStruktur(1)"},
      {"FORMSIZE", "FormSize('A4')"},
      {"FONTBREITE", "FontBreite('Arial','10','abc')"},
      {"PRINTERPS", "PrinterPS()"},
      {"FNT_SET", "FNT_set(@cA,'1',@cB,'2')"},
      {"VARIPOSITION_1", "VariPosition_1('Text',@cC,'Arial','10','','0.5','')"},
      {"VARIPOSITION_01", "VariPosition_01('Text',@cC,'Arial','10','','0.5','')"},
      {"LFN2SFN", "Lfn2Sfn('C:\\DERA')"},
      {"SELECT", "SELECT()"},
      {"ALIAS", "ALIAS(1)"},
      {"RECNO", "RECNO()"},
      {"RECCOUNT", "RECCOUNT()"},
      {"LASTREC", "LASTREC()"},
      {"EOF", "EOF()"},
      {"DELETED", "DELETED()"},
  };
  std::map<std::string, std::string> alle;
  for (const auto& s : schreiber()) {
    const std::string a = s.aufruf;
    alle.emplace(plat::rt::gross(a.substr(0, a.find('('))), a);
  }
  for (const auto& [n, a] : aufrufe) alle[n] = a;
  const std::vector<std::string> eingebaut = plat::expr::eingebaute_namen();
  const std::set<std::string> eingebaute(eingebaut.begin(), eingebaut.end());
  for (const std::string& name : plat::rt::registrierte_funktionen()) {
    if (eingebaute.count(name) != 0 || alle.count(name) != 0) continue;
    ADD_FAILURE() << name << " is registered without a typical call in this test";
  }
  for (const std::string& name : eingebaut) alle.emplace(name, name + "()");

  for (const char* v : {"cA", "cB", "cC"}) fall_.setze_variable(v, Value(""));
  for (const auto& [name, aufruf] : alle) {
    SCOPED_TRACE(aufruf);
    fall_.setze_fall("notiz", Value("$(" + aufruf + ") "));
    const Bestand vorher = alles();
    try {
      (void)VariFunkErsatz_1("$(1->notiz) ");
    } catch (const std::exception&) {
      // An error of the call itself is no write.
    }
    EXPECT_EQ(alles(), vorher);
  }
}

}  // namespace
}  // namespace docgen
