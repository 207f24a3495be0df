// Linked into the generator's test programs (library docgen_testumgebung):
// before the first test runs, the functions that templates call by name are
// registered, as the host application does at its start. The funeral case of
// the tests (testing/fall/testfall.h) leaves this to the program, so that the
// test support depends on nothing of the generator.
#include <gtest/gtest.h>

#include "docgen/funktionen/vorlagenfunktionen.h"

namespace {

class Vorlagenfunktionen : public ::testing::Environment {
 public:
  void SetUp() override { docgen::registriere_vorlagenfunktionen(); }
};

// GoogleTest owns the environment; registering it during static
// initialisation is its documented way for programs that use gtest_main.
[[maybe_unused]] ::testing::Environment* const umgebung =
    ::testing::AddGlobalTestEnvironment(new Vorlagenfunktionen);

}  // namespace
