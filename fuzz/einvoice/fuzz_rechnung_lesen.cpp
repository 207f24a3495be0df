// Incoming e-invoices come from anyone: the reader (XML in CII or UBL, or a PDF
// carrying one) never crashes, hangs or reads past its input, whatever the
// bytes; what it accepts can be put into German forms and a GiroCode payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "einvoice/lesbar/format.h"
#include "einvoice/lesbar/girocode.h"
#include "einvoice/lesen/rechnung_lesen.h"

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
  return 0;
}
