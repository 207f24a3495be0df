/*
 * Places the findings of a template: each text index is turned into a line and column by code page
 * 850 rules, either for a readable location or for a recorded finding. It also maps expression
 * errors to finding kinds.
 */
#include "docgen/placeholders/vorlage.h"

#include "platform/text/textstelle.h"

namespace docgen::placeholders {

namespace tx = plat::text;

Vorlage::Vorlage(std::string name, std::string_view text) : name_(std::move(name)), text_(text) {}

std::string Vorlage::ort(std::size_t stelle) const {
  return name_ + ", " + tx::stelle_text(tx::textstelle(text_, stelle, tx::CodePage::Cp850));
}

void Vorlage::befund(std::size_t stelle, std::string text, Befundart art) {
  const tx::Textstelle s = tx::textstelle(text_, stelle, tx::CodePage::Cp850);
  befunde_.push_back({s.zeile, s.spalte, std::move(text), art});
}

Befundart befundart(plat::expr::Ausdrucksfehler art) {
  switch (art) {
    case plat::expr::Ausdrucksfehler::Syntax:
      return Befundart::Syntax;
    case plat::expr::Ausdrucksfehler::Name:
      return Befundart::Name;
    case plat::expr::Ausdrucksfehler::Auswertung:
      // Evaluation errors, and any kind not listed, end at the return below.
      break;
  }
  return Befundart::Auswertung;
}

}  // namespace docgen::placeholders
