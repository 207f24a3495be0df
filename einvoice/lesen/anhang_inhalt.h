// The content of an attachment carried inside an invoice (CII
// AttachmentBinaryObject, UBL EmbeddedDocumentBinaryObject): Base64 text,
// decoded within the bounds of rechnung.h.
//
//   nimm_inhalt(h, text, r.anhaenge);   // h.inhalt, or h.nicht_gelesen saying why
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "einvoice/lesen/rechnung.h"

namespace einvoice::lesen {

// The bytes of Base64 text (RFC 4648; blanks and line breaks between the
// characters allowed); nullopt for anything else.
std::optional<std::string> base64(std::string_view text);

// Decodes `text` into h.inhalt, unless the attachments already taken
// (`bisher`) reach kHoechstensAnhaenge or the content is larger than
// kGroessterAnhang; h.nicht_gelesen then says why (UTF-8).
void nimm_inhalt(Anhang& h, std::string_view text, const std::vector<Anhang>& bisher);

}  // namespace einvoice::lesen
