// Starting the converter service before it is needed, so that LibreOffice's
// start (1 to 3 seconds) is over by the time the document is converted: while
// the clerk chooses in the list window, or while a form or letter called
// directly is being written.
//
//   office::wandler_vorstarten();   // returns at once
//
// When the service does not answer at its socket, it runs the Writer launcher
// with "--wandler vorstart" in the background. Nothing is started when the
// program at the Writer path is not our launcher (a LibreOffice or a program
// of the office's own would not know the switch) or conversions go cold
// (BT_WANDLER=kalt).
#pragma once

namespace docgen::office {

void wandler_vorstarten();

}  // namespace docgen::office
