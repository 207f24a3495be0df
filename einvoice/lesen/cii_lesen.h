// Reading an invoice or credit note in UN/CEFACT CII (D16B).
#pragma once

#include "einvoice/lesen/rechnung.h"
#include "einvoice/lesen/xml_dokument.h"

namespace einvoice::lesen {

// True when the root element is rsm:CrossIndustryInvoice.
bool ist_cii(const XmlDokument& d);
Rechnung lies_cii(XmlDokument& d);

}  // namespace einvoice::lesen
