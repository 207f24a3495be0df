// A case whose record is deleted: the host may still stand on it (its record
// stays current after it was deleted in another window), but no document is
// made for it. The drivers and the writers the host calls ask here first.
#pragma once

namespace docgen::fall {

// True when work area 1 stands on a record marked deleted. The user is then
// told so, naming the case ("Der Fall 1003 ist gelöscht. Es wird kein
// Dokument geschrieben."), and nothing is to be written.
bool geloescht_gemeldet();

}  // namespace docgen::fall
