// The readable invoice laid out on pages (see seiten.h).
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "einvoice/lesbar/girocode.h"
#include "einvoice/lesbar/seiten.h"
#include "einvoice/lesen/rechnung.h"

namespace einvoice::lesbar {

// `pruefung`: the lines of the official check's verdict for the first page
// (the verdict first, then its errors), none when the invoice was not checked.
void rechnung_auslegen(Seiten& s, const lesen::Rechnung& r, const std::optional<GiroCode>& g,
                       const std::vector<std::string>& pruefung = {});
// "Rechnung Nr. 17 vom 24.12.2026 · Verkäufer" for the foot of every page.
QString fusszeile(const lesen::Rechnung& r);

}  // namespace einvoice::lesbar
