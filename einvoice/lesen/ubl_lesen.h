// Reading an invoice or credit note in UBL 2.1 (Invoice, CreditNote).
#pragma once

#include "einvoice/lesen/rechnung.h"
#include "einvoice/lesen/xml_dokument.h"

namespace einvoice::lesen {

// True when the root element is an UBL 2.1 Invoice or CreditNote.
bool ist_ubl(const XmlDokument& d);
Rechnung lies_ubl(XmlDokument& d);

}  // namespace einvoice::lesen
