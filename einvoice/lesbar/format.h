// German forms of the values an e-invoice carries (UTF-8).
//
//   betrag("1234.5", "EUR")   -> "1.234,50 €"      (at least two decimals)
//   betrag("-7", "CHF")       -> "-7,00 CHF"
//   zahl("0.800")             -> "0,8"             (quantities: no trailing zeros)
//   prozent("19.00")          -> "19 %"
//   datum("20261224"), datum("2026-12-24") -> "24.12.2026"
//   iban("DE02120300000000202051") -> "DE02 1203 0000 0000 2020 51"
//
// A value that is not a plain decimal number (or date) is returned as it
// stands, so nothing the invoice says is hidden or changed into something else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace einvoice::lesbar {

std::string betrag(std::string_view wert, std::string_view waehrung);
// An amount that is taken off (a discount, a prepayment) with its sign turned:
// abzug("21.37", "EUR") -> "-21,37 €", abzug("0.00", "EUR") -> "0,00 €".
std::string abzug(std::string_view wert, std::string_view waehrung);
// The sum of decimal numbers as a decimal number ("29.96" + "10" -> "39.96"),
// exact; empty when one of them is not a plain number or the sum is too large.
std::string summe(const std::vector<std::string>& werte);
// The number alone with at least two decimals ("1.234,50").
std::string betrag_zahl(std::string_view wert);
std::string zahl(std::string_view wert);
std::string prozent(std::string_view wert);
std::string datum(std::string_view wert);
std::string iban(std::string_view wert);
// "€" for EUR, else the code itself.
std::string waehrungszeichen(std::string_view waehrung);

}  // namespace einvoice::lesbar
