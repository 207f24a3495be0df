// Reading an invoice or credit note in UN/CEFACT CII: D16B, and the
// CrossIndustryDocument of ZUGFeRD 1.0.
#pragma once

#include "einvoice/lesen/rechnung.h"
#include "einvoice/lesen/xml_dokument.h"

namespace einvoice::lesen {

// True when the root element is rsm:CrossIndustryInvoice.
bool ist_cii(const XmlDokument& d);
// True when the root element is the CrossIndustryDocument of ZUGFeRD 1.0.
bool ist_zugferd1(const XmlDokument& d);
// Reads either (Rechnung::syntax tells which).
Rechnung lies_cii(XmlDokument& d);

}  // namespace einvoice::lesen
