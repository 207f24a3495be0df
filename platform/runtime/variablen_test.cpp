/*
 * Tests the dynamic scope of named variables: hiding by inner frames, creation by assignment,
 * storage that stays in place, and the text fallbacks.
 */
#include "platform/runtime/variablen.h"

#include <gtest/gtest.h>

using namespace plat::rt;

namespace {
std::string lies(const char* name) {
  Value* v = finde_variable(name);
  return v ? v->text() : "<keine>";
}
}  // namespace

TEST(Variablen, InnerFrameHidesOuterUntilItEnds) {
  Rahmen host;
  host.erzeuge("cName", "aussen");
  EXPECT_EQ(lies("CNAME"), "aussen");  // names without regard to case
  {
    Rahmen innen;
    innen.erzeuge("cname", "innen");
    EXPECT_EQ(lies("cName"), "innen");
    // Only the inner variable changes; the outer one reads "aussen" again once the inner frame
    // ends.
    setze_variable("CName", "neu");  // assigns the innermost
    EXPECT_EQ(lies("cName"), "neu");
  }
  EXPECT_EQ(lies("cName"), "aussen");
  {
    Rahmen innen;
    innen.erzeuge("cNurInnen", "x");
  }
  // cNurInnen existed only in the frame that has ended.
  EXPECT_EQ(lies("cNurInnen"), "<keine>");
}

TEST(Variablen, AssignmentWithoutVariableCreatesInInnermostFrame) {
  Rahmen aussen;
  {
    Rahmen innen;
    // No cNeu is visible, so it is created in innen, the innermost frame, and ends with it even
    // though aussen is still open.
    setze_variable("cNeu", "1");
    EXPECT_EQ(lies("cNeu"), "1");
  }
  EXPECT_EQ(lies("cNeu"), "<keine>");
}

TEST(Variablen, StorageStaysValidWhileFrameGrows) {
  Rahmen r;
  Value& a = r.erzeuge("a", "erster");
  // A hundred more entries in the same frame must not move the storage of a.
  for (int i = 0; i < 100; ++i) r.erzeuge("v" + std::to_string(i), i);
  EXPECT_EQ(a.text(), "erster");
  EXPECT_EQ(finde_variable("A"), &a);
  Value& nochmal = r.erzeuge("A", "zweiter");  // same frame: assigns
  EXPECT_EQ(&nochmal, &a);
  EXPECT_EQ(a.text(), "zweiter");
}

TEST(Variablen, TextOfAVariableFallsBackWhenMissingOrOfAnotherType) {
  Rahmen r;
  r.erzeuge("cName", "Garten");
  r.erzeuge("nZahl", 12.0);
  r.erzeuge("xNichts");
  EXPECT_EQ(variablen_text("CNAME"), "Garten");
  EXPECT_EQ(variablen_text("cName", "sonst"), "Garten");
  EXPECT_EQ(variablen_text("nZahl"), "");  // a number is no text
  // xNichts holds no value, which is not text, so the fallback comes back.
  EXPECT_EQ(variablen_text("xNichts", "\r\n"), "\r\n");
  EXPECT_EQ(variablen_text("cFehlt", "\r\n"), "\r\n");
  // As text whatever its type: a number in its text form, no value as "".
  EXPECT_EQ(variable_als_text("nZahl"), als_text(Value(12.0)));
  EXPECT_EQ(variable_als_text("xNichts", "sonst"), "");
  EXPECT_EQ(variable_als_text("cName", "sonst"), "Garten");
  EXPECT_EQ(variable_als_text("cFehlt", "Arial"), "Arial");
}
