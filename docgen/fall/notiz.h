// The note that records a written document in the case: one line appended to
// the memo field `notiz` of the case record (work area 1), at most once a day
// for the same label and contact person. The form writers and the letter
// note what they made here.
#pragma once

#include <chrono>
#include <string>

namespace docgen::fall {

// How long the case record is tried for the note when another holds it.
inline constexpr std::chrono::milliseconds kNotizSperrWarten{3000};

// cNotiz_Bez + ": " + today's date + ", " + BriefAdresse(2, "A"). The label is
// program text already (code page 850) and is taken as it is.
std::string notiz_zeile(const std::string& cNotiz_Bez);

enum class NotizErgebnis {
  Eingetragen,
  SchonDa,        // the line already occurs in notiz
  OhneNotiz,      // empty label: no note wanted
  KeinFall,       // no case record with a notiz field in work area 1
  Gesperrt,       // the record stayed locked by another; the user was told
  Schreibfehler,  // the table refused the change; the user was told
};

// Appends CRLF + notiz_zeile() to notiz unless the line already occurs there:
// the record is locked (tried every 0.1 s for kNotizSperrWarten through the
// clock seam), the line is checked again on the freshly read record, appended
// and committed, and the lock is released. A record that cannot be locked
// gives a message and no note; nothing else changes.
NotizErgebnis notiz_eintragen(const std::string& cNotiz_Bez);

}  // namespace docgen::fall
