/*
 * Tests the splitter against the Windows quoting rules, and the mapping of arguments onto host
 * paths, using a temporary folder registered as drive C.
 */
#include "platform/process/argumente.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace {

using namespace plat::process;
using Args = std::vector<std::string>;

TEST(ArgumenteTest, SplitsAsWindowsProgramsDo) {
  struct Fall {
    std::string text;
    Args erwartet;
  };
  const std::vector<Fall> faelle = {
      {"", {}},
      {"  a\tb   c ", {"a", "b", "c"}},
      {"\"C:\\Program Files\\x\" y", {"C:\\Program Files\\x", "y"}},
      {"C:\\DERA\\x.pdf", {"C:\\DERA\\x.pdf"}},  // backslashes before no quote stay
      {"a\\\\\"b c\"", {"a\\b c"}},              // 2n backslashes: n, the quote groups
      {"a\\\"b c", {"a\"b", "c"}},               // 2n+1: n and a literal quote
      {"\"a\"\"b\"", {"a\"b"}},                  // "" inside quotes is one quote
      {"\"\" x", {"", "x"}},                     // an empty quoted argument
      {"pdf:\"writer_pdf_Export\"", {"pdf:writer_pdf_Export"}},
      {"\"pdf:writer_pdf_Export:{\\\"ExportFormFields\\\":{\\\"type\\\":\\\"boolean\\\","
       "\\\"value\\\":\\\"true\\\"}}\"",
       {"pdf:writer_pdf_Export:{\"ExportFormFields\":{\"type\":\"boolean\",\"value\":\"true\"}}"}},
      {"-compose \"to='a@b.de',subject='Betreff mit Blanks',body='Zeile 1\r\nZeile 2'\"",
       {"-compose", "to='a@b.de',subject='Betreff mit Blanks',body='Zeile 1\r\nZeile 2'"}},
  };
  for (const auto& f : faelle) EXPECT_EQ(zerlege_argumente(f.text), f.erwartet) << f.text;
}

TEST(ArgumenteTest, MapsWindowsPathsOntoTheHostAndTheRestToUtf8) {
  // The drives are forgotten first, so that drives set by earlier tests cannot change the results;
  // C then points at the temporary folder.
  bt::test::TempOrdner laufwerk;
  plat::files::vergiss_laufwerke();
  plat::files::setze_laufwerk('C', laufwerk.pfad());
  // The folder is created as "DERA" while the arguments say "dera". The expected results use
  // "DERA", so the mapping must find the existing folder whatever the case.
  std::filesystem::create_directories(laufwerk / "DERA");
  const std::string c = laufwerk.pfad();
  struct Fall {
    Args windows;
    Args host;
  };
  const std::vector<Fall> faelle = {
      {{"/N", "C:\\dera\\HTML_Brief.pdf"}, {"/N", c + "/DERA/HTML_Brief.pdf"}},
      {{"--outdir", "C:\\DERA", "c:/dera/x.html"}, {"--outdir", c + "/DERA", c + "/DERA/x.html"}},
      {{"--outdir", "relativ\\Ordner"},
       {"--outdir", (std::filesystem::current_path() / "relativ/Ordner").string()}},
      {{c + "\\dera\\Scans\\x.html"}, {c + "/DERA/Scans/x.html"}},  // host folder + Windows tail
      {{"to='a@b.de',subject='Gr\x81\xE1"
        "e',body='x',attachment='C:\\DERA\\x.pdf'"},
       {"to='a@b.de',subject='Gr\xC3\xBC\xC3\x9F"
        "e',body='x',attachment='" +
        c + "/DERA/x.pdf'"}},
      {{"--convert-to", "pdf:writer_pdf_Export", "/C"},
       {"--convert-to", "pdf:writer_pdf_Export", "/C"}},
  };
  for (const auto& f : faelle) EXPECT_EQ(host_argumente(f.windows), f.host) << f.windows[0];
  // Cleared again so that later tests see no drive C.
  plat::files::vergiss_laufwerke();
}

}  // namespace
