// The invoice check against the validator kit beside the project
// (../shared/xrechnung): verdicts and rule IDs agree with its validate.sh on its
// samples and on copies broken in one rule each; missing rules or tools give
// status 3. One warm checker serves the whole test program.
#include "einvoice/pruefen/pruefung.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "einvoice/pruefen/eingang_pruefen.h"
#include "testing/dateien/temp_ordner.h"

namespace fs = std::filesystem;
using namespace einvoice::pruefen;

namespace {

fs::path kit() { return fs::path(BT_SOURCE_DIR) / "../shared/xrechnung"; }

std::string lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void schreibe(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Why the kit's checks cannot run here, or "".
std::string kit_fehlt() {
  if (!fs::exists(kit() / "validate.sh")) {
    return "the validator kit is not at " + kit().lexically_normal().string();
  }
  const Werkzeuge w = standard_werkzeuge();
  if (w.java.empty()) return "java is not installed (default-jre-headless)";
  if (!fs::exists(w.saxon)) return "Saxon-HE is not installed (libsaxonhe-java)";
  if (!fs::exists(w.dienst)) return "the Java service was not built (no JDK: default-jdk-headless)";
  return "";
}

#define KIT_ODER_UEBERSPRINGEN()                                                  \
  if (std::string fehlt = kit_fehlt(); !fehlt.empty()) {                          \
    GTEST_SKIP() << "invoice check against the validator kit skipped: " << fehlt; \
  }

const char* stufe_kit(Stufe s) {
  return s == Stufe::Fehler ? "error" : s == Stufe::Warnung ? "warning" : "information";
}

// The findings as "level:rule" the way the kit names them (schema: XSD, a
// stylesheet stopped on a bad value: RUNTIME-ERROR, the scenario: BT-24).
std::set<std::string> kennungen(const Urteil& u) {
  std::set<std::string> k;
  for (const Befund& b : u.befunde) {
    k.insert(std::string(stufe_kit(b.stufe)) + ":" +
             (b.regel == "LAUFZEITFEHLER" ? "RUNTIME-ERROR" : b.regel));
  }
  return k;
}

struct Ergebnis {
  int status = -1;
  std::set<std::string> kennungen;
};

// Our check of an XML file: status as --pruefen gives it and the findings.
Ergebnis unsere(const std::string& xml) {
  plat::Ergebnis<Urteil> u = pruefe_in_sitzung(xml);
  if (!u) return {pruef_status(u.fehler()), {}};
  return {u->gueltig() ? 0 : 1, kennungen(*u)};
}

// The kit's validate.sh --tsv on a file.
Ergebnis kit_urteil(const fs::path& datei) {
  const std::string befehl =
      "'" + (kit() / "validate.sh").string() + "' --tsv '" + datei.string() + "' 2>/dev/null";
  FILE* p = ::popen(befehl.c_str(), "r");
  if (!p) return {};
  std::string ausgabe;
  char puffer[4096];
  while (std::fgets(puffer, sizeof puffer, p)) ausgabe += puffer;
  const int status = ::pclose(p);
  Ergebnis e{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
  std::istringstream zeilen(ausgabe);
  std::string z;
  while (std::getline(zeilen, z)) {
    std::vector<std::string> f;
    std::istringstream teile(z);
    for (std::string t; std::getline(teile, t, '\t');) f.push_back(t);
    if (f.size() >= 5 && f[0] == "MSG") e.kennungen.insert(f[2] + ":" + f[3]);
    if (f.size() >= 2 && f[0] == "XSD") e.kennungen.insert("error:XSD");
    if (f.size() >= 2 && f[0] == "ERR") e.kennungen.insert("error:RUNTIME-ERROR");
    if (f.size() >= 2 && f[0] == "SCEN" && f[1] == "error") e.kennungen.insert("error:BT-24");
  }
  return e;
}

std::string zeige(const std::set<std::string>& s) {
  std::string t;
  for (const auto& k : s) t += k + " ";
  return t;
}

class EingangPruefen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ::setenv("BT_XRECHNUNG_REGELN", kit().c_str(), 1); }
  static void TearDownTestSuite() { ::unsetenv("BT_XRECHNUNG_REGELN"); }
  bt::test::TempOrdner ordner_;
};

// The kit's samples, against the results its own self-test holds for validate.sh.
TEST_F(EingangPruefen, SamplesAgreeWithTheKitsRecordedResults) {
  KIT_ODER_UEBERSPRINGEN();
  std::ifstream tabelle(kit() / "samples/expected-results.tsv");
  std::string zeile;
  std::getline(tabelle, zeile);  // heading
  int geprueft = 0;
  while (std::getline(tabelle, zeile)) {
    std::istringstream teile(zeile);
    std::string datei, status, meldungen;
    std::getline(teile, datei, '\t');
    std::getline(teile, status, '\t');
    std::getline(teile, meldungen, '\t');
    Ergebnis erwartet{std::stoi(status), {}};
    std::istringstream m(meldungen);
    for (std::string k; m >> k;) {
      // "stage:level:rule"; a document that is not well-formed has no findings but status 2
      const std::string ohne_stufe = k.substr(k.find(':') + 1);
      if (ohne_stufe != "error:NOT-WELL-FORMED") erwartet.kennungen.insert(ohne_stufe);
    }
    const Ergebnis unser = unsere(lies(kit() / "samples" / datei));
    EXPECT_EQ(unser.status, erwartet.status) << datei;
    EXPECT_EQ(unser.kennungen, erwartet.kennungen)
        << datei << ": ours " << zeige(unser.kennungen) << "/ kit " << zeige(erwartet.kennungen);
    ++geprueft;
  }
  EXPECT_GE(geprueft, 20);
}

// Copies of a valid sample each broken in one rule, and our own invoice. The
// kit's verdicts for them are recorded here (validate.sh --tsv, checked live by
// the next test when asked for: each run of the kit takes Java's whole start).
struct Abwandlung {
  const char* name;
  const char* alt;
  const char* neu;
  std::set<std::string> kit;  // validate.sh's findings as "level:rule"
};

const std::vector<Abwandlung>& abwandlungen() {
  static const std::vector<Abwandlung> a = {
      {"unknown invoice type",
       "<ram:TypeCode>380<",
       "<ram:TypeCode>999<",
       {"error:BR-CL-01", "warning:BR-DE-17"}},
      {"no buyer reference",
       "<ram:BuyerReference>K-4711</ram:BuyerReference>",
       "",
       {"error:BR-DE-15"}},
      {"amount due does not add up",
       "<ram:DuePayableAmount>97.00<",
       "<ram:DuePayableAmount>96.00<",
       {"error:BR-CO-16"}},
      {"EN 16931 only, not XRechnung 3.0",
       "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0",
       "urn:cen.eu:en16931:2017",
       {"error:BT-24", "warning:BR-DE-21"}},
      {"element the schema does not know",
       "<ram:BuyerReference>",
       "<ram:Unbekannt>1</ram:Unbekannt><ram:BuyerReference>",
       {"error:XSD"}},
  };
  return a;
}

fs::path eigene_rechnung() {
  return fs::path(BT_SOURCE_DIR) / "einvoice/testdaten/R2026117_zug.xml";
}

// Writes the broken copies into `ordner`.
std::vector<fs::path> schreibe_abwandlungen(const fs::path& ordner) {
  const std::string gut = lies(kit() / "samples/variant-a-no-empty-description.xml");
  std::vector<fs::path> dateien;
  for (const Abwandlung& f : abwandlungen()) {
    std::string xml = gut;
    const auto stelle = xml.find(f.alt);
    EXPECT_NE(stelle, std::string::npos) << f.name;
    if (stelle != std::string::npos) xml.replace(stelle, std::string(f.alt).size(), f.neu);
    dateien.push_back(ordner / (std::string(f.name) + ".xml"));
    schreibe(dateien.back(), xml);
  }
  return dateien;
}

TEST_F(EingangPruefen, BrokenCopiesAgreeWithTheKit) {
  KIT_ODER_UEBERSPRINGEN();
  const std::vector<fs::path> dateien = schreibe_abwandlungen(ordner_.pfad());
  for (std::size_t i = 0; i < dateien.size(); ++i) {
    const Ergebnis unser = unsere(lies(dateien[i]));
    EXPECT_EQ(unser.status, 1) << abwandlungen()[i].name;
    EXPECT_EQ(unser.kennungen, abwandlungen()[i].kit)
        << abwandlungen()[i].name << ": ours " << zeige(unser.kennungen);
  }
  const Ergebnis eigene = unsere(lies(eigene_rechnung()));
  EXPECT_EQ(eigene.status, 0) << zeige(eigene.kennungen);
  EXPECT_TRUE(eigene.kennungen.empty()) << zeige(eigene.kennungen);
}

// The same files through the kit itself (about 2 s each on an idle machine, far
// more on a busy one): run with BT_XRECHNUNG_KIT_LIVE=1.
TEST_F(EingangPruefen, BrokenCopiesAgreeWithTheKitLive) {
  KIT_ODER_UEBERSPRINGEN();
  if (!std::getenv("BT_XRECHNUNG_KIT_LIVE")) {
    GTEST_SKIP() << "live comparison with validate.sh skipped: set BT_XRECHNUNG_KIT_LIVE=1";
  }
  std::vector<fs::path> dateien = schreibe_abwandlungen(ordner_.pfad());
  dateien.push_back(eigene_rechnung());
  for (const fs::path& datei : dateien) {
    const Ergebnis kit_e = kit_urteil(datei);
    const Ergebnis unser = unsere(lies(datei));
    EXPECT_EQ(unser.status, kit_e.status) << datei;
    EXPECT_EQ(unser.kennungen, kit_e.kennungen)
        << datei << ": ours " << zeige(unser.kennungen) << "/ kit " << zeige(kit_e.kennungen);
  }
}

TEST_F(EingangPruefen, FindingsCarryLevelRuleTextAndPlace) {
  KIT_ODER_UEBERSPRINGEN();
  plat::Ergebnis<Urteil> u = pruefe_in_sitzung(lies(kit() / "samples/variant-g-no-lines.xml"));
  ASSERT_TRUE(u.ok()) << u.meldung();
  EXPECT_FALSE(u->gueltig());
  EXPECT_EQ(urteil_zeile(*u), "Geprüft nach XRechnung 3.0: ungültig (3 Fehler)");
  const Befund* br16 = nullptr;
  for (const Befund& b : u->befunde) br16 = b.regel == "BR-16" ? &b : br16;
  ASSERT_NE(br16, nullptr);
  EXPECT_EQ(befund_zeile(*br16),
            "Fehler  BR-16  [BR-16]-An Invoice shall have at least one Invoice line (BG-25).  "
            "(Ort: /CrossIndustryInvoice[1])");
  const std::vector<std::string> vermerk =
      pruefvermerk(lies(kit() / "samples/variant-g-no-lines.xml"));
  ASSERT_EQ(vermerk.size(), 4u);
  EXPECT_EQ(vermerk[0], "Geprüft nach XRechnung 3.0: ungültig (3 Fehler)");
  EXPECT_EQ(vermerk[1], "BR-16: An Invoice shall have at least one Invoice line (BG-25).");

  plat::Ergebnis<Urteil> gut =
      pruefe_in_sitzung(lies(kit() / "samples/variant-b1-negative-line-total-on-a.xml"));
  ASSERT_TRUE(gut.ok()) << gut.meldung();
  EXPECT_EQ(urteil_zeile(*gut), "Geprüft nach XRechnung 3.0: gültig (1 Warnung)");
}

// What cannot be checked is never "gültig": status 2 for input that is no XML,
// 3 with a message naming what is missing.
TEST_F(EingangPruefen, MissingRulesToolsOrUblRulesAreNamed) {
  KIT_ODER_UEBERSPRINGEN();
  const std::string gut = lies(kit() / "samples/variant-a-no-empty-description.xml");
  struct Fall {
    const char* name;
    fs::path ordner;
    Werkzeuge werkzeuge;
    std::string xml;
    int status;
    std::string im_text;  // code page 850 as the message is
  };
  Werkzeuge ohne_java = standard_werkzeuge();
  ohne_java.java = "/nicht/da/java";
  Werkzeuge ohne_saxon = standard_werkzeuge();
  ohne_saxon.saxon = "/nicht/da/Saxon-HE.jar";
  const std::string ubl =
      "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>";
  const Fall faelle[] = {
      {"rules folder missing", "/nicht/da/regeln", standard_werkzeuge(), gut, 3,
       "/nicht/da/regeln"},
      {"java missing", kit(), ohne_java, gut, 3, "default-jre-headless"},
      {"Saxon-HE missing", kit(), ohne_saxon, gut, 3, "libsaxonhe-java"},
      {"UBL without UBL rules", kit(), standard_werkzeuge(), ubl, 3, "UBL"},
      {"not well-formed", kit(), standard_werkzeuge(), "<a><b></a>", 2, "Zeile 1"},
  };
  for (const Fall& f : faelle) {
    Pruefer p(f.ordner, f.werkzeuge);
    plat::Ergebnis<Urteil> u = p.pruefe(f.xml);
    ASSERT_FALSE(u.ok()) << f.name;
    EXPECT_EQ(pruef_status(u.fehler()), f.status) << f.name;
    EXPECT_NE(u.meldung().find(f.im_text), std::string::npos) << f.name << ": " << u.meldung();
  }

  // No rules folder set up at all.
  ::unsetenv("BT_XRECHNUNG_REGELN");
  plat::Ergebnis<Urteil> ohne = pruefe_in_sitzung(gut);
  ::setenv("BT_XRECHNUNG_REGELN", kit().c_str(), 1);
  ASSERT_FALSE(ohne.ok());
  EXPECT_EQ(pruef_status(ohne.fehler()), 3);
  EXPECT_NE(ohne.meldung().find("BT_XRECHNUNG_REGELN"), std::string::npos);
}

}  // namespace

namespace {

// A rules folder holding UBL rules at the places the official configuration
// gives them (xsd/ubl-2.1/maindoc, cen/, xrechnung/schematron/ubl): a schema
// that takes any Invoice, and two stylesheets reporting one rule each.
void ubl_regeln(const fs::path& ordner) {
  fs::create_directories(ordner / "xsd/ubl-2.1/maindoc");
  fs::create_directories(ordner / "cen");
  fs::create_directories(ordner / "xrechnung/schematron/ubl");
  std::ofstream(ordner / "xsd/ubl-2.1/maindoc/UBL-Invoice-2.1.xsd")
      << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"\n"
         "  targetNamespace=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"\n"
         "  elementFormDefault=\"qualified\">\n"
         " <xs:element name=\"Invoice\"><xs:complexType><xs:sequence>\n"
         "  <xs:any namespace=\"##any\" processContents=\"skip\" minOccurs=\"0\" "
         "maxOccurs=\"unbounded\"/>\n"
         " </xs:sequence></xs:complexType></xs:element>\n"
         "</xs:schema>\n";
  const auto regel = [](const std::string& bedingung, const std::string& id,
                        const std::string& flag, const std::string& text) {
    return "<xsl:stylesheet version=\"2.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\n"
           "  xmlns:svrl=\"http://purl.oclc.org/dsdl/svrl\"\n"
           "  xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"\n"
           "  xmlns:ubl=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\">\n"
           " <xsl:template match=\"/\"><svrl:schematron-output>\n"
           "  <svrl:fired-rule context=\"/ubl:Invoice\"/>\n"
           "  <xsl:if test=\"" +
           bedingung + "\"><svrl:failed-assert id=\"" + id + "\" flag=\"" + flag +
           "\" location=\"/ubl:Invoice\"><svrl:text>" + text +
           "</svrl:text></svrl:failed-assert></xsl:if>\n"
           " </svrl:schematron-output></xsl:template>\n"
           "</xsl:stylesheet>\n";
  };
  std::ofstream(ordner / "cen/EN16931-UBL-validation.xslt")
      << regel("not(/ubl:Invoice/cbc:ID)", "BR-02", "fatal",
               "[BR-02]-An Invoice shall have an Invoice number (BT-1).");
  std::ofstream(ordner / "xrechnung/schematron/ubl/XRechnung-UBL-validation.xsl")
      << regel("not(/ubl:Invoice/cbc:BuyerReference)", "BR-DE-15", "warning",
               "[BR-DE-15] Das Element Leitweg-ID (BT-10) muss übermittelt werden.");
}

// Where the folder holds UBL rules, a UBL invoice is checked by them: each
// stage's findings, with their levels, decide the verdict.
TEST_F(EingangPruefen, UblIsCheckedByTheUblRulesOfTheFolder) {
  const Werkzeuge w = standard_werkzeuge();
  if (w.java.empty() || !fs::exists(w.saxon) || !fs::exists(w.dienst))
    GTEST_SKIP() << "the check's tools are missing (default-jre-headless, libsaxonhe-java, JDK)";
  const fs::path regeln = fs::path(ordner_.pfad()) / "regeln";
  ubl_regeln(regeln);
  const std::string kopf =
      "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
      "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
      "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:"
      "xrechnung_3.0</cbc:CustomizationID>";
  struct Fall {
    const char* name;
    std::string xml;
    bool gueltig;
    std::set<std::string> befunde;  // "level:rule"
  };
  const std::vector<Fall> faelle = {
      {"both rules kept",
       kopf + "<cbc:ID>R1</cbc:ID><cbc:BuyerReference>L</cbc:BuyerReference>"
              "</Invoice>",
       true,
       {}},
      {"no number",
       kopf + "<cbc:BuyerReference>L</cbc:BuyerReference></Invoice>",
       false,
       {"error:BR-02"}},
      {"no buyer reference", kopf + "<cbc:ID>R1</cbc:ID></Invoice>", true, {"warning:BR-DE-15"}},
      {"text where the schema allows none",
       kopf + "Text<cbc:ID>R1</cbc:ID><cbc:BuyerReference>L</cbc:BuyerReference></Invoice>",
       false,
       {"error:XSD"}},
      {"not well-formed", kopf + "<cbc:ID>R1</cbc:ID>", false, {}},
  };
  Pruefer p(regeln, w);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    plat::Ergebnis<Urteil> u = p.pruefe(f.xml);
    if (f.befunde.empty() && !f.gueltig) {  // not well-formed: unreadable, never a verdict
      ASSERT_FALSE(u.ok());
      EXPECT_EQ(pruef_status(u.fehler()), 2);
      continue;
    }
    ASSERT_TRUE(u.ok()) << u.meldung();
    EXPECT_EQ(u->syntax, "UBL");
    EXPECT_EQ(u->gueltig(), f.gueltig);
    std::set<std::string> befunde;
    for (const Befund& b : u->befunde)
      befunde.insert(std::string(stufe_kit(b.stufe)) + ":" + b.regel);
    EXPECT_EQ(befunde, f.befunde);
  }
}

}  // namespace
