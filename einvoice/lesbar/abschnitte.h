// The readable invoice laid out on pages (see seiten.h).
#pragma once

#include <QString>
#include <optional>

#include "einvoice/lesbar/girocode.h"
#include "einvoice/lesbar/seiten.h"
#include "einvoice/lesen/rechnung.h"

namespace einvoice::lesbar {

void rechnung_auslegen(Seiten& s, const lesen::Rechnung& r, const std::optional<GiroCode>& g);
// "Rechnung Nr. 17 vom 24.12.2026 · Verkäufer" for the foot of every page.
QString fusszeile(const lesen::Rechnung& r);

}  // namespace einvoice::lesbar
