// The XMP metadata of a hybrid e-invoice: PDF/A-3 conformance B, the
// document information, and the Factur-X/ZUGFeRD extension schema ("fx")
// with its PDF/A extension-schema description.
#pragma once

#include <ctime>
#include <string>

namespace einvoice::lesbar {

// What the embedded XML is, as the fx schema names it.
struct HybridProfil {
  std::string stufe;      // ConformanceLevel: XRECHNUNG, EN 16931, BASIC, ...
  std::string dateiname;  // DocumentFileName: "xrechnung.xml" or "factur-x.xml"
  std::string version;    // Version: the XRechnung version, else "1.0"
};

struct Dokumentangaben {
  std::string titel;
  std::string erzeuger;    // CreatorTool / Creator
  std::string hersteller;  // Producer
  std::time_t zeit = 0;
};

std::string hybrid_xmp(const HybridProfil& p, const Dokumentangaben& d);

// The same instant for the XMP ("2026-03-15T10:00:00+01:00") and the
// document information dictionary ("D:20260315100000+01'00'"), local time.
std::string xmp_zeit(std::time_t t);
std::string pdf_zeit(std::time_t t);

}  // namespace einvoice::lesbar
