// The demo letter from the command line to its PDF, without a display: the
// runner calls HTML_Brief_1 with Ctrl held, the launcher at Writer's path
// converts with the real LibreOffice (cold, and warm through the instance that
// stays running), the launcher at the reader's path hands the PDF to the viewer
// (here a stand-in that records it).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/docgen_aufruf.h"
#include "testing/programme/wandler_dienst.h"

namespace {

namespace fs = std::filesystem;

std::string ausgabe(const std::string& befehl) {
  std::string r;
  FILE* p = ::popen(befehl.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.append(buf, n);
  ::pclose(p);
  return r;
}

std::string wort(const std::string& s) {  // one shell word
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// Blanks, tabs and line ends as single blanks.
std::string gestaucht(const std::string& s) {
  std::string r;
  for (char c : s) {
    const bool leer = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
    if (!leer)
      r += c;
    else if (!r.empty() && r.back() != ' ')
      r += ' ';
  }
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

// Ends the warm instance of a converter folder by its process id (its process
// group holds the service and its LibreOffice).
using WarmeInstanzBeenden = bt::test::WandlerDienstEnde;

class BriefPdf : public ::testing::TestWithParam<const char*> {};

TEST_P(BriefPdf, TheDemoLetterBecomesItsPdfFromTheCommandLine) {
  for (const char* programm : {"soffice", "pdftotext"})
    if (ausgabe(std::string("command -v ") + programm).empty())
      GTEST_SKIP() << programm << " is not installed";
  const bool warm = std::string(GetParam()) == "warm";

  bt::test::TempOrdner basis;
  const std::string c = basis / "c";
  fs::create_directories(c + "/DERA");
  const std::string betrachter = basis / "betrachter";
  const std::string gezeigt = basis / "gezeigt.txt";
  bt::test::schreibe_bytes(betrachter,
                           "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + wort(gezeigt) + "\n");
  fs::permissions(betrachter, fs::perms::owner_all);
  ASSERT_EQ(
      std::system(("BT_PDF_BETRACHTER=" + wort(betrachter) + " bash scripts/install-launchers.sh " +
                   wort(c) + " " + wort(basis / "keine-daten") + " >/dev/null")
                      .c_str()),
      0);

  // The demo letter as the placeholder replacement fills it (Windows-1252),
  // handed over as a text file in the office's code page.
  const std::string brief = bt::test::lies_bytes(BT_SOURCE_DIR "/tests/data/brief/expected.txt");
  bt::test::schreibe_bytes(c + "/DERA/brief.txt", plat::text::cp1252_to_cp850(brief));

  // Profiles in the test's folder; the warm instance is ended by its id at the end.
  if (warm)
    ::unsetenv("BT_WANDLER");
  else
    ::setenv("BT_WANDLER", "kalt", 1);
  ::setenv("BT_WANDLER_ORDNER", (basis / "wandler").c_str(), 1);
  WarmeInstanzBeenden beenden{basis / "wandler"};
  const auto e = docgen::test::docgen({"--drive", "C=" + c, "--case", "1001", "--keys", "ctrl",
                                       "eval", "HTML_Brief_1('c:\\dera\\brief.txt')"},
                                      basis / "fehler.txt");
  EXPECT_EQ(e.aus, ".T.\n") << e.fehler;
  EXPECT_EQ(e.rc, 0) << e.fehler;
  EXPECT_EQ(e.fehler, "");

  const std::string pdf = c + "/DERA/HTML_Brief.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = gestaucht(ausgabe("pdftotext -enc UTF-8 " + wort(pdf) + " -"));
  const std::string erwartet = gestaucht(plat::text::cp1252_to_utf8(brief));
  EXPECT_EQ(text.substr(0, 58), erwartet.substr(0, 58)) << "the first line comes first";
  EXPECT_EQ(text, erwartet);

  for (int i = 0; i < 200 && !fs::exists(gezeigt); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(bt::test::lies_bytes(gezeigt), pdf + "\n");
  EXPECT_EQ(fs::exists(basis / "wandler/dienst.pid"), warm) << "the warm instance stays running";
}

INSTANTIATE_TEST_SUITE_P(Wege, BriefPdf, ::testing::Values("kalt", "warm"));

}  // namespace
