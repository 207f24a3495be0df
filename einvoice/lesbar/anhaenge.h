// The attachments an invoice carries: safe file names for them, their
// embedding in a PDF as file attachments, and saving them into a folder.
//
//   std::vector<std::string> n = anhang_namen(r);   // one per attachment, "" when not taken
//   bette_anhaenge_ein(qpdf, r, zeit);              // readable PDF and hybrid
//   xrechnung --anhaenge RECHNUNG --aus ORDNER      // anhaenge_befehl
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "einvoice/lesen/rechnung.h"

class QPDF;

namespace einvoice::lesbar {

// A file name made from what an invoice calls an attachment: the last part of
// a path only, no control characters, none of \ / : * ? " < > |, no leading
// dots (so never "." or ".."), at most 120 bytes (the extension kept); "" when
// nothing is left.
std::string sicherer_name(std::string_view name);

// The name of each attachment whose content was taken (r.anhaenge[i].inhalt),
// else "": its own file name made safe, or its identifier, or "Anlage N"; a
// name already given (without regard to case), or one a hybrid gives its
// invoice (factur-x.xml, xrechnung.xml, zugferd-invoice.xml), gets " (2)",
// " (3)" ... before its extension.
std::vector<std::string> anhang_namen(const lesen::Rechnung& r);

// Adds the taken attachments to the PDF as embedded files (in the document's
// list of embedded files and in /AF, as supplements), under anhang_namen(r),
// byte for byte. `zeit` is their modification date.
void bette_anhaenge_ein(QPDF& q, const lesen::Rechnung& r, std::time_t zeit);

// The readable PDF `pdf` with the taken attachments embedded (`pdf` itself
// when there are none).
std::string mit_anhaengen(const std::string& pdf, const lesen::Rechnung& r);

// What became of each attachment of an invoice, in the invoice's order.
struct GesicherterAnhang {
  std::string uri;                 // a reference to an attachment kept elsewhere, not fetched
  std::filesystem::path datei;     // where it was saved; empty when it was not
  std::string fehler;              // UTF-8: why it was not taken or not written
  bool nicht_geschrieben = false;  // taken, but the file could not be written
};
struct Anhangsicherung {
  std::string fehler;  // UTF-8: the invoice unreadable or the folder missing; nothing saved
  std::vector<GesicherterAnhang> anhaenge;  // none: the invoice carries no attachments
};

// Saves the taken attachments of the invoice in `datei` into `ordner` (it
// must exist), never outside it and never over a file there (a taken name
// gets "_2", "_3" ...).
Anhangsicherung speichere_anhaenge(const std::filesystem::path& datei,
                                   const std::filesystem::path& ordner);

// xrechnung --anhaenge DATEI --aus ORDNER: speichere_anhaenge; prints each
// saved path, and each external reference as "extern (nicht abgerufen): URI".
// 0, or 2 with a message on standard error when the invoice cannot be read or
// a file not written.
int anhaenge_befehl(const std::filesystem::path& datei, const std::filesystem::path& ordner);

}  // namespace einvoice::lesbar
