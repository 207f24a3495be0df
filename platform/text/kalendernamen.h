// The German names of months and weekdays, as program text.
#pragma once

#include <string>

namespace plat::text {

// 1 = Januar ... 12 = Dezember.
const std::string& monatsname(int monat);
// 1 = Sonntag ... 7 = Samstag, as Datum::wochentag counts.
const std::string& wochentagsname(int wochentag);

}  // namespace plat::text
