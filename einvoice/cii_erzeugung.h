// Writing one invoice: what Alt+X does.
//
//   std::vector<std::string> eingaben(19);   // the entry fields' texts, code page 850
//   std::string pfad = CII_Erzeugung(eingaben, satz);
//
// CII_Erzeugung refreshes the 19 invoice fields of `satz` from the entries
// (trailing blanks removed), derives totals and due date, writes
// "C:\Vuvuvira\xR\R<Nummer>\R<Nummer>_zug.xml" (the invoice folder is created
// when missing, the base folder must exist) and checks the invoice. It returns
// the Windows path of the written file, or an empty text when nothing was
// written. An invoice already written under the number (with other content) is replaced only when
// the user says so (a Yes/No box naming the number and the date of the file);
// the replaced file stays beside the new one as a dated backup. Refusals,
// write failures, the problems found by the check and, for a clean invoice,
// where it was written are shown in one message box each through
// plat::ui::benutzer(). cii_schreiben does the writing without any message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "einvoice/cii_dokument.h"
#include "einvoice/rechnungssatz.h"

namespace einvoice {

inline constexpr std::string_view kBasisOrdner = "C:\\Vuvuvira\\xR";

// Windows paths of one invoice number (trailing blanks are not removed here).
std::string rechnungs_ordner(std::string_view nummer);
std::string rechnungs_datei(std::string_view nummer);      // the XML invoice
std::string beschreibungs_datei(std::string_view nummer);  // the work description text

// Empty when the number can name the invoice folder; else why not (code page 850).
std::string nummer_fehler(std::string_view nummer);

// What writing does when an invoice of the number has been written before.
// A file that holds just the new invoice is written again without either.
enum class Vorhandene {
  Ablehnen,  // nothing is written; CiiErgebnis::vorhanden tells why
  Ersetzen,  // the old file is kept as a dated backup beside it, then replaced
};

struct CiiErgebnis {
  std::string nummer;  // the invoice number, trailing blanks removed
  std::string pfad;    // Windows path of the invoice file
  bool geschrieben = false;
  bool vorhanden = false;  // refused because the invoice file exists (Vorhandene::Ablehnen)
  std::string sicherung;   // Windows path of the backup of a replaced invoice
  std::string fehler;      // why nothing was written (code page 850)
  std::vector<std::string> probleme;  // what the check found (code page 850)
  Abgeleitet abgeleitet;
  std::string dokument;  // the XML text (UTF-8)
};

CiiErgebnis cii_schreiben(const std::vector<std::string>& aEC, Rechnungssatz& satz,
                          Vorhandene vorhandene);

// Names the invoice already written under the number of a refused run, with
// the date and time of its file (code page 850): "Die Rechnung Nr. 17 wurde
// bereits am 13.12.2026 um 17:40 Uhr geschrieben:\nC:\...".
std::string vorhanden_text(const CiiErgebnis& e);
// The message for a clean invoice: where it was written (and its backup).
std::string geschrieben_meldung(const CiiErgebnis& e);

// The backup name for the invoice file `pfad` (Windows path): beside it, its
// name with the date and time of its last change ("R17_zug_20261213-174005.xml",
// "_2", "_3" ... when that is taken). Empty when the file has no time.
std::string sicherungs_name(std::string_view pfad);

// The message box text for the problems of a written invoice.
std::string probleme_meldung(const CiiErgebnis& e);

std::string CII_Erzeugung(const std::vector<std::string>& aEC, Rechnungssatz& satz);

}  // namespace einvoice
