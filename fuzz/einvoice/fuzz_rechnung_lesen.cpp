// Incoming e-invoices come from anyone: the reader (XML in CII, UBL or
// ZUGFeRD 1.0, or a PDF carrying one) never crashes, hangs or reads past its
// input, whatever the bytes; what it accepts can be put into German forms and a
// GiroCode payload, and the attachments it carries get file names that stay in
// their folder (their embedding into a PDF: fuzz_anhaenge_einbetten).
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "einvoice/lesbar/anhaenge.h"
#include "einvoice/lesbar/format.h"
#include "einvoice/lesbar/girocode.h"
#include "einvoice/lesen/rechnung_lesen.h"

namespace {

// The names given to the attachments: one for each taken, none else; each a
// plain file name (no path, no control character, no leading dot) and no two
// alike without regard to case.
void pruefe_namen(const einvoice::lesen::Rechnung& r, const std::vector<std::string>& namen) {
  if (namen.size() != r.anhaenge.size()) std::abort();
  std::set<std::string> gesehen;
  for (std::size_t i = 0; i < namen.size(); ++i) {
    const std::string& n = namen[i];
    if (n.empty() != r.anhaenge[i].inhalt.empty()) std::abort();
    if (n.empty()) continue;
    if (n.front() == '.' || n.find_first_of("/\\") != std::string::npos) std::abort();
    if (std::any_of(n.begin(), n.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
      std::abort();
    std::string klein = n;
    for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!gesehen.insert(klein).second) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace einvoice;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lesen::Gelesen g = lesen::lies_rechnung(bytes, "fuzz.xml");
  if (g.rechnung.has_value() == !g.fehler.empty()) std::abort();  // exactly one of the two
  if (!g.rechnung) return 0;
  const lesen::Rechnung& r = *g.rechnung;
  (void)lesbar::datum(r.datum);
  (void)lesbar::betrag(r.summen.faellig, r.waehrung);
  for (const lesen::Position& p : r.positionen) {
    (void)lesbar::zahl(p.menge);
    (void)lesbar::betrag(p.nettopreis, r.waehrung);
  }
  const std::string code = lesbar::girocode_nutzdaten(r);
  if (code.size() > 331) std::abort();  // the EPC limit of the payload
  const std::vector<std::string> namen = lesbar::anhang_namen(r);
  pruefe_namen(r, namen);
  return 0;
}
