// The replacement: each placeholder of the scan is analysed (zerlegung.h)
// and replaced by its value text (wert.cpp); a value that holds a "$" is read
// again by the scan.
#include <algorithm>

#include "docgen/placeholders/abtastung.h"
#include "docgen/placeholders/platzhalter.h"
#include "docgen/placeholders/zerlegung.h"
#include "platform/runtime/variablen.h"

namespace docgen {
namespace {

// Replacements running at once: one started from an expression of another.
int verschachtelung = 0;

class Ersetzung final : public placeholders::Leser {
 public:
  placeholders::Ausgang lies(const std::string& text, std::size_t p,
                            const placeholders::Finder& finde) override {
    placeholders::Zerlegung z = placeholders::zerlege(text, p, finde);
    plat::rt::setze_variable("cVariable", z.ausdruck);
    placeholders::Ausgang a{placeholders::Ausgang::kWert, p + z.laenge, placeholders::wert_text(z)};
    ausdruck_ = std::move(z.ausdruck);
    return a;
  }

  std::string fehlername() override { return ausdruck_; }

 private:
  std::string ausdruck_;  // of the placeholder read last
};

}  // namespace

std::string VariFunkErsatz_1(std::string_view cString) {
  const placeholders::Verschachtelung tiefe(verschachtelung);
  if (tiefe.zu_tief()) return std::string(cString);

  plat::rt::Rahmen rahmen;
  rahmen.erzeuge("cVariable", std::string());
  Ersetzung ersetzung;
  return placeholders::abtasten(cString, {") ", "') ", "),", ", ", " ", " \t"}, ersetzung);
}

}  // namespace docgen
