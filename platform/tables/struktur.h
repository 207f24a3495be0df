// Table structures: create a table from field definitions, copy a table's
// structure into a structure table (one record per field with FIELD_NAME,
// FIELD_TYPE, FIELD_LEN, FIELD_DEC) and create a table from such a table.
#pragma once

#include <string>
#include <vector>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/dbf_format.h"

namespace plat::tables {

// The field definitions of an open table.
std::vector<FeldDef> struktur(const Tabelle& t);

// Creates an empty table (and its memo file when it has memo fields). An
// existing file of that name is replaced whole; the new file appears at once
// complete. Throws TabellenFehler for bad definitions, naming the file.
void erzeuge_tabelle(const std::string& pfad, const std::vector<FeldDef>& felder);

// Creates an empty table `ziel` with the structure of the open table `t`.
void erzeuge_wie(const Tabelle& t, const std::string& ziel);

// Writes the structure of `t` into a new structure table at `ziel` (an
// existing file is replaced). FIELD_LEN and FIELD_DEC are N 3 fields; a text
// field longer than 255 keeps the high byte of its length in FIELD_DEC
// (length = FIELD_LEN + 256 * FIELD_DEC), as dBase stores it in the header.
void kopiere_struktur(const Tabelle& t, const std::string& ziel);

// The field definitions a structure table describes (read in record order,
// deleted records passed over). Throws TabellenFehler naming the structure
// table when it lacks one of the four fields.
std::vector<FeldDef> lies_struktur(const std::string& struktur_pfad);

// Creates the table `ziel` from the structure table `struktur_pfad`.
void erzeuge_aus_struktur(const std::string& ziel, const std::string& struktur_pfad);

// The same, and opens the new table in the selected work area (under `alias`,
// empty: the file name), closing what was open there. When the structure
// table cannot be read or describes no valid table, nothing is closed or
// created.
Tabelle& erzeuge_aus_struktur_und_oeffne(const std::string& ziel, const std::string& struktur_pfad,
                                         const std::string& alias = "");

}  // namespace plat::tables
