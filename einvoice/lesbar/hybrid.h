// The hybrid e-invoice (ZUGFeRD 2.3 / Factur-X 1.07): a PDF/A-3b whose pages
// are the readable invoice and which carries the CII XML unchanged, byte for
// byte, as an embedded file with AFRelationship /Alternative, listed in the
// catalog's /AF; XMP metadata with the PDF/A identification and the fx
// extension schema; the sRGB output intent from Debian's icc-profiles-free.
//
//   Hybrid h = hybrid_pdf(rechnung, xml_bytes);    // needs a QGuiApplication
//   if (!h.fehler.empty()) ...                      // German, why nothing was made
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "einvoice/lesbar/xmp.h"
#include "einvoice/lesen/rechnung.h"

namespace einvoice::lesbar {

inline constexpr const char* kSrgbProfil = "/usr/share/color/icc/sRGB.icc";

struct Hybrid {
  std::string pdf;
  std::string fehler;
};

// The profile of a CII invoice by its guideline identifier (BT-24):
// XRECHNUNG for XRechnung, else the Factur-X profile; nullopt for any other.
std::optional<HybridProfil> hybrid_profil(const std::string& spezifikation);

// `zeit` is the moment recorded in the metadata (0: now).
Hybrid hybrid_pdf(const lesen::Rechnung& r, const std::string& xml, std::time_t zeit = 0);

}  // namespace einvoice::lesbar
