// Table utilities for the host's dBase tables: the current record exported as
// a one-record table of text fields (the word processor's data source for ODT
// forms), a record copied into an external table, and a table's structure as
// one line of text.
//
// Fixed paths (Windows paths, mapped onto the drive folder):
//   C:\DERA\FExSTRU_<alias>.DBF   structure file of FExport, made once per alias
//   C:\DERA\_DB\FEx_<alias>.DBF   the exported table, rebuilt on every call
//   C:\DERA\<cFE>                 the external table of SwapDB
//
// All three leave the selected work area as they found it and close the tables
// they open, also when an error ends them. Table errors (a file in use, a
// damaged or unwritable file) reach the caller as TabellenFehler naming the
// file; in templates they go to the platform's error handling.
#pragma once

#include <string>

#include "platform/runtime/value.h"

namespace docgen {

// Writes the current record of work area nAI (default: the selected one) into
// C:\DERA\_DB\FEx_<cFI>.DBF (cFI default: the alias of that area, in upper
// case): one record, every C, N and D field as text (empty text, the number 0
// and the blank date as "*"; fractional numbers with two decimals, whole ones
// as the field shows them; dates as dd.mm.yyyy); L and M fields stay empty.
// Returns true. A runtime error when no table is open in nAI.
bool FExport(const plat::rt::Value& nAI = {}, const plat::rt::Value& cFI = {});

// Copies the current record of the table with alias cFI in work area nAI
// nAnz times (default 1) into C:\DERA\<cFE> (".DBF" added when the name has
// no extension), opened exclusively in work area nAE and emptied first; the
// file is made anew with the structure of nAI unless nAE holds another table.
// Returns true; false after the message "<cFI> ist nicht geöffnet in Area <n>"
// when cFI is not open in nAI.
bool SwapDB(const plat::rt::Value& nAI = {}, const plat::rt::Value& nAE = {},
            const plat::rt::Value& cFI = {}, const plat::rt::Value& cFE = {},
            const plat::rt::Value& nAnz = {});

// The structure of the table in work area nA (number or alias; default: the
// selected one), sorted by field name: per field the name padded to 12, the
// type padded to 4, length and decimals as two-digit numbers padded to 4
// (longer numbers in full), each joined by ", " and closed by ";" and five
// blanks. "" when no table is open there.
std::string DateiStruktur(const plat::rt::Value& nA = {});

}  // namespace docgen
