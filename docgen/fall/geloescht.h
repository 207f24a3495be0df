// A case whose record is deleted: the host may still stand on it (its record
// stays current after it was deleted in another window), but no document is
// made for it. The drivers and the writers the host calls ask here first.
#pragma once

#include "platform/ergebnis/ergebnis.h"

namespace docgen::fall {

// Fails with Fehlt when work area 1 stands on a record marked deleted; the
// message names the case ("Der Fall 1003 ist gelöscht. Es wird kein Dokument
// geschrieben."), and nothing is to be written.
plat::Erfolg nicht_geloescht();

}  // namespace docgen::fall
