// The work-area functions of the expression language, as xBase templates and
// host scripts call them:
//
//   SELECT()            the selected work area; SELECT("posten") the area of
//                       that alias (0 when no table is open under it)
//   ALIAS([bereich])    the alias in upper case; "" for an area without a table
//   RECNO([bereich])    the record number (count + 1 at the end); 0 without a table
//   RECCOUNT([bereich]) the number of records (also LASTREC); 0 without a table
//   EOF([bereich])      whether the table stands at its end; .F. without a table
//   DELETED([bereich])  whether the current record is marked deleted; .F. at
//                       the end and without a table
//
// `bereich` is a work-area number or an alias; left out, the selected area.
#pragma once

namespace plat::tables {

// Registers them in the function registry (again on every call: cheap).
void registriere_bereichsfunktionen();

}  // namespace plat::tables
