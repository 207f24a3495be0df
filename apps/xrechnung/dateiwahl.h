// The file dialog of "E-Rechnung anzeigen" started from the menu (no file
// given): the clerk picks the e-invoice to show.
//
//   std::optional<std::filesystem::path> d = waehle_eingangsrechnung(argc, argv);
//
// BT_DATEIWAHL is the scripted user of the tests: when set, its value is the
// file chosen (empty: the dialog left with Cancel) and no dialog is shown.
#pragma once

#include <filesystem>
#include <optional>

namespace xrechnung {

// Shows the file dialog (XML and PDF files) in a QApplication of its own, gone
// again on return; nullopt when the clerk cancels.
std::optional<std::filesystem::path> waehle_eingangsrechnung(int argc, char** argv);

}  // namespace xrechnung
