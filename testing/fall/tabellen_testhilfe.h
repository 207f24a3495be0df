// Fixture of the table utility tests: a funeral case in its work areas and
// drive C: mapped onto a temporary folder that holds C:\DERA.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"

namespace docgen::test {

class TabellenTest : public ::testing::Test {
 protected:
  TabellenTest() {
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    std::filesystem::create_directory(dera());
  }
  ~TabellenTest() override { plat::files::vergiss_laufwerke(); }

  // Host path of a file in C:\DERA.
  std::string dera(const std::string& name = "") const {
    return laufwerk_ / ("DERA" + (name.empty() ? "" : "/" + name));
  }

  bt::test::TempOrdner laufwerk_;
  TestFall fall_;
};

}  // namespace docgen::test
