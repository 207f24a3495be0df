// The attachments an incoming invoice carries, embedded into its readable PDF
// (as the viewer and the hybrid do): whatever their names and contents, the
// PDF is written, without a crash, a leak or undefined behaviour. (That each
// is embedded byte for byte is tested in einvoice/lesbar; qpdf's headers do
// not compile with clang in C++20, so this target does not read the PDF back.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "einvoice/lesbar/anhaenge.h"
#include "einvoice/lesen/rechnung_lesen.h"

namespace {

// A page with nothing on it, as the readable PDF the attachments are added to.
constexpr std::string_view kLeeresPdf =
    "%PDF-1.4\n"
    "1 0 obj\n"
    "<< /Type /Catalog /Pages 2 0 R >>\n"
    "endobj\n"
    "2 0 obj\n"
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n"
    "endobj\n"
    "3 0 obj\n"
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>\n"
    "endobj\n"
    "xref\n"
    "0 4\n"
    "0000000000 65535 f \n"
    "0000000009 00000 n \n"
    "0000000058 00000 n \n"
    "0000000115 00000 n \n"
    "trailer\n"
    "<< /Size 4 /Root 1 0 R >>\n"
    "startxref\n"
    "186\n"
    "%%EOF\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace einvoice;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const lesen::Gelesen g = lesen::lies_rechnung(bytes, "fuzz.xml");
  if (!g.rechnung) return 0;
  const lesen::Rechnung& r = *g.rechnung;
  const std::vector<std::string> namen = lesbar::anhang_namen(r);
  std::size_t genommen = 0;
  for (const std::string& n : namen) genommen += n.empty() ? 0 : 1;
  if (genommen == 0) return 0;
  const std::string pdf = lesbar::mit_anhaengen(std::string(kLeeresPdf), r);
  if (pdf.rfind("%PDF-", 0) != 0) std::abort();
  return 0;
}
