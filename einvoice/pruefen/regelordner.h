// Where the office keeps the official rules for checking incoming e-invoices:
// a folder with xsd/, cen/ and xrechnung/ (as the official validator
// configuration ships them). Set by the environment variable
// BT_XRECHNUNG_REGELN, or else by the line "Regeln=ORDNER" in
// C:\Vuvuvira\xR\xrechnung.ini (ORDNER a host path or a Windows path on a
// mapped drive).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace einvoice::pruefen {

inline constexpr std::string_view kEinstellungen = "C:\\Vuvuvira\\xR\\xrechnung.ini";

// The folder set up, or nullopt when none is set.
std::optional<std::filesystem::path> regelordner();

}  // namespace einvoice::pruefen
