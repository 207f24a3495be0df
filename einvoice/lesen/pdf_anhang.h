// The embedded files of a PDF that may carry an e-invoice (libqpdf).
//
//   std::string fehler;
//   std::vector<PdfAnhang> a = xml_anhaenge(pdf_bytes, 64 << 20, fehler);
//
// Files named like a hybrid invoice's XML ("factur-x.xml", "xrechnung.xml",
// "zugferd-invoice.xml", ...) come first, then every other XML file; the
// embedded files are found in the document's name tree and in the catalog's
// associated files. Nothing is executed or opened; a file whose content would
// decode to more than `hoechstens` bytes is left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace einvoice::lesen {

struct PdfAnhang {
  std::string name;
  std::string inhalt;  // decoded bytes
};

// `fehler` is set (German) when the bytes are no PDF that can be read.
std::vector<PdfAnhang> xml_anhaenge(std::string_view pdf, std::size_t hoechstens,
                                    std::string& fehler);

bool sieht_aus_wie_pdf(std::string_view bytes);

}  // namespace einvoice::lesen
