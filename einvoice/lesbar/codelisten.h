// German words for the codes of an e-invoice (UTF-8). An unknown code comes
// back as it stands, so the reader still sees what the invoice says.
//
//   einheit("C62") -> "Stück",  einheit("HUR") -> "Stunde",  einheit("HUR", true) -> "Stunden"
//   rechnungsart("381") -> "Gutschrift"
#pragma once

#include <string>
#include <string_view>

namespace einvoice::lesbar {

// UN/ECE Recommendation 20 and 21 units; `mehrzahl` for quantities other than one.
std::string einheit(std::string_view code, bool mehrzahl = false);
// UNTDID 1001 document types.
std::string rechnungsart(std::string_view code);
// UNTDID 4461 payment means.
std::string zahlungsart(std::string_view code);
// UNCL 5305 VAT categories.
std::string steuerkategorie(std::string_view code);
// The statutory wording of an exemption when the invoice gives only the
// category (AE: reverse charge) or a VATEX code; "" when there is none.
std::string befreiung(std::string_view kategorie, std::string_view vatex);
// UNTDID 4451 note subjects.
std::string notiz_thema(std::string_view code);
// UNTDID 5189 (allowances) and 7161 (charges) reasons.
std::string grund(std::string_view code, bool zuschlag);
// Electronic address schemes (EAS) and identifier schemes (ICD) most seen here.
std::string schema(std::string_view code);

}  // namespace einvoice::lesbar
