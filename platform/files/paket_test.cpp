/*
 * Tests reading and replacing parts of a zip package at C:\a.odt. The system Python's zipfile
 * module builds the package and inspects the result independently of libzip. Drive C is mapped to
 * a temporary folder for each test. The Python helper writes its output to python.txt in that
 * folder, which is why two entries remain after a replace.
 */
#include "platform/files/paket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace fs = std::filesystem;
using namespace plat::files;

namespace {

class PaketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vergiss_laufwerke();
    setze_laufwerk('C', ordner_.pfad());
  }
  void TearDown() override { vergiss_laufwerke(); }

  // Runs a Python snippet with the package's host path as sys.argv[1]; its
  // standard output is returned.
  std::string python(const std::string& skript) const {
    // The output file lies in the mapped folder, beside the package.
    const std::string aus = ordner_ / "python.txt";
    // The script is wrapped in single quotes, so it must contain none itself; that is why the
    // snippets use escaped double quotes.
    const std::string befehl =
        "/usr/bin/python3 -c '" + skript + "' '" + (ordner_ / "a.odt") + "' > '" + aus + "' 2>&1";
    // A non-zero exit fails the test, but whatever was written is still returned.
    EXPECT_EQ(std::system(befehl.c_str()), 0) << befehl;
    std::ifstream in(aus);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void lege_paket_an() const {
    // mimetype is stored uncompressed and first, and the other parts are deflated, so order and
    // compression can be checked after a replace.
    python(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
        "  z.writestr(\"mimetype\", \"application/vnd.oasis.opendocument.text\", "
        "compress_type=zipfile.ZIP_STORED)\n"
        "  z.writestr(\"content.xml\", \"<alt/>\", compress_type=zipfile.ZIP_DEFLATED)\n"
        "  z.writestr(\"styles.xml\", \"<stile/>\", compress_type=zipfile.ZIP_DEFLATED)\n");
  }

  bt::test::TempOrdner ordner_;
};

TEST_F(PaketTest, ReadsAndReplacesPartsKeepingOrderAndTheStoredMimetype) {
  lege_paket_an();
  // The upper-case name finds a.odt through case matching.
  const plat::Ergebnis<std::string> alt = lies_paketteil("C:\\A.ODT", "content.xml");
  ASSERT_TRUE(alt.ok()) << alt.meldung();
  EXPECT_EQ(*alt, "<alt/>");
  const plat::Ergebnis<std::string> fehlt = lies_paketteil("C:\\a.odt", "fehlt.xml");
  ASSERT_FALSE(fehlt.ok());
  EXPECT_EQ(fehlt.art(), plat::FehlerArt::Fehlt);

  // 200000 bytes exceed the 65536-byte read buffer, so reading back must loop over several chunks.
  const std::string gross(200000, 'x');
  EXPECT_TRUE(ersetze_paketteile("C:\\a.odt", {{"content.xml", "<neu>" + gross + "</neu>"}}).ok());
  EXPECT_EQ(lies_paketteil("C:\\a.odt", "content.xml").wert(), "<neu>" + gross + "</neu>");
  EXPECT_EQ(python("import sys, zipfile\n"
                   "z = zipfile.ZipFile(sys.argv[1])\n"
                   "print([(i.filename, i.compress_type) for i in z.infolist()])\n"
                   "print(z.read(\"styles.xml\").decode())\n"),
            "[('mimetype', 0), ('content.xml', 8), ('styles.xml', 8)]\n<stile/>\n");
  // Nothing is left beside the package.
  EXPECT_EQ(std::distance(fs::directory_iterator(ordner_.pfad()), fs::directory_iterator()), 2);
}

TEST_F(PaketTest, ErrorsNameTheFileAndLeaveItAsItWas) {
  {
    // Plain text, not a zip package.
    std::ofstream f(ordner_ / "a.odt");
    f << "kein Paket";
  }
  const plat::Ergebnis<std::string> kaputt = lies_paketteil("C:\\a.odt", "content.xml");
  ASSERT_FALSE(kaputt.ok());
  EXPECT_EQ(kaputt.art(), plat::FehlerArt::Unlesbar);
  EXPECT_NE(kaputt.meldung().find("C:\\a.odt"), std::string::npos) << kaputt.meldung();
  EXPECT_EQ(ersetze_paketteile("C:\\a.odt", {{"content.xml", "x"}}).art(),
            plat::FehlerArt::Unlesbar);

  lege_paket_an();
  const plat::Erfolg f = ersetze_paketteile("C:\\a.odt", {{"fehlt.xml", "x"}});
  ASSERT_FALSE(f.ok());
  EXPECT_EQ(f.art(), plat::FehlerArt::Fehlt);
  EXPECT_NE(f.meldung().find("fehlt.xml"), std::string::npos) << f.meldung();
  // A failed replace leaves the old content in place.
  EXPECT_EQ(lies_paketteil("C:\\a.odt", "content.xml").wert(), "<alt/>");
}

}  // namespace
