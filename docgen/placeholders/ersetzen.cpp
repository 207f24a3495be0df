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
    placeholders::Ersatz e = placeholders::ersetze_platzhalter(text, p, finde);
    ausdruck_ = std::move(e.analysiert);
    if (e.fehler)
      return {placeholders::Ausgang::kFehler,
              e.bis,
              {},
              std::move(e.ausdruck),
              std::move(e.grund),
              e.art};
    return {placeholders::Ausgang::kWert, e.bis, std::move(e.text), {}, {}};
  }

  std::string fehlername() override { return ausdruck_; }

 private:
  std::string ausdruck_;  // of the placeholder read last
};

}  // namespace

namespace {

std::string ersetze_alle(std::string_view cString, placeholders::Vorlage* vorlage, bool daten) {
  const placeholders::Verschachtelung tiefe(verschachtelung);
  if (tiefe.zu_tief()) return std::string(cString);

  plat::rt::Rahmen rahmen;
  rahmen.erzeuge("cVariable", std::string());
  Ersetzung ersetzung;
  return placeholders::abtasten(cString, {") ", "') ", "),", ", ", " ", " \t"}, ersetzung, vorlage,
                                daten);
}

}  // namespace

std::string placeholders::ersetze(std::string_view cString, Vorlage* vorlage) {
  return ersetze_alle(cString, vorlage, false);
}

std::string placeholders::ersetze_daten(std::string_view cString) {
  return ersetze_alle(cString, nullptr, true);
}

std::string VariFunkErsatz_1(std::string_view cString) { return placeholders::ersetze(cString); }

}  // namespace docgen
