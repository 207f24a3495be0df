/*
 * Gives the month and weekday names as code page 850 program text.
 */
#include "platform/text/kalendernamen.h"

#include <array>

#include "platform/text/programmtext.h"

namespace plat::text {

const std::string& monatsname(int monat) {
  // The names are converted once, on the first call, and kept for every later call.
  static const std::array<std::string, 12> namen = {
      cp850("Januar"),    cp850("Februar"), cp850("März"),     cp850("April"),
      cp850("Mai"),       cp850("Juni"),    cp850("Juli"),     cp850("August"),
      cp850("September"), cp850("Oktober"), cp850("November"), cp850("Dezember")};
  // at() throws std::out_of_range for a month outside 1 to 12.
  return namen.at(static_cast<std::size_t>(monat - 1));
}

const std::string& wochentagsname(int wochentag) {
  static const std::array<std::string, 7> namen = {
      cp850("Sonntag"),    cp850("Montag"),  cp850("Dienstag"), cp850("Mittwoch"),
      cp850("Donnerstag"), cp850("Freitag"), cp850("Samstag")};
  // Valid weekdays are 1 to 7; any other value throws std::out_of_range.
  return namen.at(static_cast<std::size_t>(wochentag - 1));
}

}  // namespace plat::text
