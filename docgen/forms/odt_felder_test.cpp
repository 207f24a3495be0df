// The ODT copy carries the case: database fields and bound form controls of
// the template are filled from the export table that FExport writes.
#include "docgen/forms/odt_felder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "docgen/funktionen/formularfunktionen.h"
#include "docgen/tables/tabellenfunktionen.h"
#include "platform/files/paket.h"
#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::rt::Value;

// The root start tag declaring the office, text and form namespaces; each template appends its
// body and the closing tag.
constexpr const char* kKopf =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\">";

// A database field as a template holds it, with "<COLUMN>" as the visible placeholder, which the
// fill must replace along with the element.
std::string feld(const std::string& tabelle, const std::string& spalte) {
  return "<text:database-display text:table-name=\"" + tabelle +
         "\" text:table-type=\"table\" text:column-name=\"" + spalte +
         "\" text:database-name=\"Bestattung\">&lt;" + spalte + "&gt;</text:database-display>";
}

// Maps drive C to a temporary folder, so the Windows paths used by the code under test land inside
// it.
class OdtFelder : public ::testing::Test {
 protected:
  OdtFelder() {
    // Forgetting earlier drive mappings first keeps one test's mapping out of the next; the
    // destructor forgets them again.
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    fs::create_directories(laufwerk_ / "Daten/F");
    fs::create_directories(laufwerk_ / "DERA");
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    // The surname is held in code page 850, and content.xml must show it UTF-8 encoded, which
    // checks the conversion in both directions.
    fall_.setze_fall("name", Value("M\x81ller"));  // code page 850, as the tables hold it
    writer_.installiere("C:\\Program Files\\LibreOffice\\program\\swriter.exe", "writer");
  }
  ~OdtFelder() override { plat::files::vergiss_laufwerke(); }

  // An ODT template (mimetype first and stored) with the given content.xml and styles.xml.
  void vorlage(const std::string& content, const std::string& styles) {
    // The template lies in the data folder under F, which odt_form passes as "F\\Druck.odt".
    const std::string pfad = laufwerk_ / "Daten/F/Druck.odt";
    bt::test::schreibe_bytes(laufwerk_ / "content.xml", content);
    bt::test::schreibe_bytes(laufwerk_ / "styles.xml", styles);
    // Python's zipfile writes mimetype first and stored, then both XML parts deflated; the test
    // needs python3 at this path.
    const std::string befehl =
        "/usr/bin/python3 -c 'import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
        "  z.writestr(\"mimetype\", \"application/vnd.oasis.opendocument.text\")\n"
        "  z.write(sys.argv[2], \"content.xml\", zipfile.ZIP_DEFLATED)\n"
        "  z.write(sys.argv[3], \"styles.xml\", zipfile.ZIP_DEFLATED)\n' '" +
        pfad + "' '" + (laufwerk_ / "content.xml") + "' '" + (laufwerk_ / "styles.xml") + "'";
    // An ASSERT in a helper ends only the helper, so a failed zip also shows up as failures
    // further on.
    ASSERT_EQ(std::system(befehl.c_str()), 0);
  }
  bool odt_form() {
    return ODT_Form_1(Value(""), Value(""), Value(""), Value(""), Value(""), Value(""), Value(""),
                      Value(" "), Value("F\\Druck.odt"));
  }
  // Reads a part of the dated copy in the case folder; a failed read fails the test and yields "",
  // so the find checks fail as well.
  std::string teil(const std::string& name) {
    const plat::Ergebnis<std::string> t = plat::files::lies_paketteil(
        "C:\\Daten\\Scans\\Dokumente\\004711\\Druck\\Druck_004711_11.12.2026.odt", name);
    EXPECT_TRUE(t.ok()) << t.meldung();
    return t.ok() ? *t : std::string();
  }

  test::TestFall fall_;
  bt::test::TempOrdner laufwerk_;
  bt::test::Aufzeichnung writer_{laufwerk_ / "aufrufe"};
};

// The template covers a bound text control, a bound checkbox, an unbound control, fields in a span
// and in styles.xml, a record move, a column the export lacks and a table that is not exported.
TEST_F(OdtFelder, FieldsAndBoundControlsShowTheExportedCase) {
  vorlage(std::string(kKopf) + "<office:body><office:text><office:forms>" +
              "<form:form form:name=\"F\" form:datasource=\"Bestattung\" "
              "form:command=\"FEx_AUFTRAG\" form:command-type=\"table\">"
              "<form:text form:name=\"t\" form:data-field=\"ansp_name\"/>"
              "<form:checkbox form:name=\"k\" form:data-field=\"FRIEDHOF\"/>"
              "<form:text form:name=\"frei\"/></form:form></office:forms>"
              "<text:p>Verstorben: " +
              feld("FEx_AUFTRAG", "VORNAME") + " " + feld("fex_auftrag", "name") +
              "</text:p><text:p>Feier <text:span>" + feld("FEx_AUFTRAG", "MESSEZEIT") +
              "</text:span> Uhr, Nr. " + feld("FEx_AUFTRAG", "AUFTRNR") +
              "</text:p><text:p>Friedhof:" + feld("FEx_AUFTRAG", "FRIEDHOF") +
              "<text:database-next text:table-name=\"FEx_AUFTRAG\"/></text:p>"
              "<text:p>" +
              feld("FEx_AUFTRAG", "GIBTESNICHT") + feld("FEx_FEHLT", "NAME") +
              "</text:p></office:text></office:body></office:document-content>",
          std::string(kKopf) + "<office:master-styles><text:p>Fall " +
              feld("FEx_AUFTRAG", "AUFTRNR") +
              "</text:p></office:master-styles></office:document-content>");
  // The export tables must exist before the fill, which reads them.
  ASSERT_TRUE(FExport(Value(1), Value("AUFTRAG")));
  ASSERT_TRUE(odt_form());

  const std::string content = teil("content.xml");
  // Two adjacent fields become plain text with their space kept; the lower-case table name finds
  // the same table.
  EXPECT_NE(content.find("<text:p>Verstorben: Karl M\xC3\xBCller</text:p>"), std::string::npos)
      << content;
  // Numbers as the export writes them, without its padding; an empty value
  // ("*" in the export) as nothing.
  EXPECT_NE(content.find("Feier <text:span>14.30</text:span> Uhr, Nr. 4711</text:p>"),
            std::string::npos);
  // The empty FRIEDHOF value gives nothing, and the database-next element is removed along with
  // it.
  EXPECT_NE(content.find("<text:p>Friedhof:</text:p>"), std::string::npos);
  EXPECT_EQ(content.find("database-"), std::string::npos);
  // The bound controls hold the values, the form is bound to nothing any more.
  EXPECT_NE(content.find("form:name=\"t\" form:current-value=\"Musterfrau\""), std::string::npos);
  EXPECT_NE(content.find("form:name=\"k\" form:current-state=\"unchecked\""), std::string::npos);
  // "command" also covers command-type, so this checks that every binding attribute is gone.
  for (const char* weg : {"data-field", "datasource", "command"})
    EXPECT_EQ(content.find(weg), std::string::npos) << weg;
  EXPECT_NE(teil("styles.xml").find("<text:p>Fall 4711</text:p>"), std::string::npos);
  // The mimetype part, which the fill never changes, survives the rewrite of the package.
  EXPECT_EQ(teil("mimetype"), "application/vnd.oasis.opendocument.text");

  // Fields the export lacks are named once, and left empty.
  EXPECT_EQ(fall_.benutzer().meldungen(),
            std::vector<std::string>{
                "Die Vorlage C:\\Daten\\F\\Druck.odt nennt Felder, die der Datenexport nicht hat: "
                "FEx_AUFTRAG.GIBTESNICHT, FEx_FEHLT.NAME. Sie bleiben leer."});
}

TEST_F(OdtFelder, ABrokenTemplateGivesNoCopyToDeliver) {
  // The content paragraph lacks its closing '>', so content.xml is not well-formed XML.
  vorlage(std::string(kKopf) + "<text:p>" + feld("FEx_AUFTRAG", "NAME") + "</text:p",
          std::string(kKopf) + "</office:document-content>");
  ASSERT_TRUE(FExport(Value(1), Value("AUFTRAG")));
  // A part that cannot be parsed makes the form fail even though the template was copied.
  EXPECT_FALSE(odt_form());
  ASSERT_EQ(fall_.benutzer().meldungen().size(), 1u);
  // The single message names the part that could not be read.
  EXPECT_NE(fall_.benutzer().meldungen()[0].find("content.xml"), std::string::npos);
  EXPECT_EQ(fall_.benutzer().protokoll().size(), 1u);  // no mail question after it
}

}  // namespace
}  // namespace docgen
