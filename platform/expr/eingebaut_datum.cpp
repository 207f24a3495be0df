// Date functions, with German weekday and month names (code page 850).
#include "platform/expr/eingebaut.h"
#include "platform/expr/eingebaut_hilfen.h"
#include "platform/process/uhr.h"
#include "platform/text/kalendernamen.h"

namespace plat::expr::intern {

using text::Datum;

namespace {

Datum date() { return process::heute(); }
std::string time() { return process::uhrzeit(); }
std::string dtoc(Datum d) { return d.dtoc(); }
// Text that Datum cannot read gives the blank date, as CTOD('31.02.2024') does; stod below does
// the same for its own format.
Datum ctod(const std::string& s) { return Datum::aus_dtoc(s).value_or(Datum()); }
std::string dtos(Datum d) { return d.dtos(); }
Datum stod(const std::string& s) { return Datum::aus_dtos(s).value_or(Datum()); }
// A blank date gives 0 for DAY, MONTH and YEAR, and CDOW and CMONTH below give empty text instead
// of a name.
int day(Datum d) { return d.leer() ? 0 : d.tag(); }
int month(Datum d) { return d.leer() ? 0 : d.monat(); }
int year(Datum d) { return d.leer() ? 0 : d.jahr(); }
int dow(Datum d) { return d.wochentag(); }
std::string cdow(Datum d) { return d.leer() ? "" : text::wochentagsname(d.wochentag()); }
std::string cmonth(Datum d) { return d.leer() ? "" : text::monatsname(d.monat()); }

}  // namespace

// Plain function pointers take the template overload of nur_neu, which hands them to
// rt::registriere; a name registered before keeps its function.
void registriere_datumsfunktionen() {
  nur_neu("DATE", &date);
  nur_neu("TIME", &time);
  nur_neu("DTOC", &dtoc);
  nur_neu("CTOD", &ctod);
  nur_neu("DTOS", &dtos);
  nur_neu("STOD", &stod);
  nur_neu("DAY", &day);
  nur_neu("MONTH", &month);
  nur_neu("YEAR", &year);
  nur_neu("DOW", &dow);
  nur_neu("CDOW", &cdow);
  nur_neu("CMONTH", &cmonth);
}

}  // namespace plat::expr::intern
