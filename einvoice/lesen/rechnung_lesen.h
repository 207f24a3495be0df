// Reading any incoming e-invoice into the invoice model: an XML file in CII or
// UBL 2.1, or a hybrid PDF that carries one as an embedded file.
//
//   Gelesen g = lies_rechnung_datei("/tmp/R17.xml");
//   if (!g.fehler.empty()) { std::cerr << g.fehler; return 2; }   // German, names the file
//   use(*g.rechnung);   g.xml holds the invoice's XML bytes as found
//
// A file larger than kGroessteDatei, an XML that is not well-formed, a root
// element that is neither CII nor UBL, a PDF without such an XML: each gives a
// message and no invoice. Entities and DTDs are never loaded or expanded
// (see xml_dokument.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "einvoice/lesen/rechnung.h"

namespace einvoice::lesen {

inline constexpr std::size_t kGroessteDatei = 64u << 20;  // 64 MiB, PDF or XML

struct Gelesen {
  std::optional<Rechnung> rechnung;
  std::string fehler;  // UTF-8
  std::string xml;     // the invoice's XML as found (the embedded file of a PDF)
  std::string anhang;  // name of the embedded file a PDF carried it in, else ""
};

// `anzeigename` names the file in messages.
Gelesen lies_rechnung(std::string_view bytes, const std::string& anzeigename);
Gelesen lies_rechnung_datei(const std::filesystem::path& datei);

}  // namespace einvoice::lesen
