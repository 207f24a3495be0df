// GiroCode: the EPC QR code (version 002, UTF-8) for a SEPA credit transfer,
// so that a banking app fills in payee, IBAN, BIC, amount and reference.
//
//   std::optional<GiroCode> g = girocode(rechnung);   // nullopt: not payable by credit transfer in
//   EUR g->nutzdaten   "BCD\n002\n1\nSCT\nBIC\nName\nIBAN\nEUR500.00\n\n\nRE-17" g->module
//   g->breite × g->breite dark (true) or light modules, without quiet zone
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "einvoice/lesen/rechnung.h"

namespace einvoice::lesbar {

struct GiroCode {
  std::string nutzdaten;
  int breite = 0;
  std::vector<bool> module;
};

// A code only for a credit transfer (payment means 30, 42 or 58, or none
// given) to an IBAN, in euros, with an amount due between 0.01 and
// 999 999 999.99 euros in at most two decimals. The payee is the account's
// name, else the payee's, else the seller's (at most 70 characters); the
// reference is the invoice number (at most 140 characters).
std::optional<GiroCode> girocode(const lesen::Rechnung& r);

// The payload alone, "" when there is none (see above).
std::string girocode_nutzdaten(const lesen::Rechnung& r);

}  // namespace einvoice::lesbar
