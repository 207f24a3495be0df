// The questions and tests about documents of the same form and case that
// exist already: today's file (held open elsewhere, or overwrite it?), an
// older day's file (make it again today, or rewrite the older one?), and the
// PDF held open by a viewer.
#pragma once

#include <optional>
#include <string>

#include "docgen/forms/form_werte.h"
#include "platform/ergebnis/ergebnis.h"

namespace docgen::forms {

// "Es ist bereits ein FILE offen! ..." for a document held open in Writer:
// the text, and shown in a message box.
std::string offen_text(const std::string& datei);
void melde_offen(const std::string& datei);
// The question about today's file; true for Yes.
bool frage_ueberschreiben();
// The question about the older day's file; true for Yes (make it today).
bool frage_nochmal(const std::string& datum);

// The date text of the newest document matching n.datei_ur (only names that
// carry a date after their last "_"), or nullopt when there is none.
std::optional<std::string> neuestes_datum(const DokumentNamen& n);

// Today's document and older ones, as the HTML form asks. Fails when the run
// stops here: Belegt when Writer holds the file (the message says so),
// Abgebrochen when the clerk refused to overwrite it (nothing more to say).
// May switch `n` to an older day's names.
plat::Erfolg vorhandene_html(DokumentNamen& n);

// Fails with Belegt when the PDF is held open by a viewer.
plat::Erfolg pdf_frei(const std::string& pdf);

}  // namespace docgen::forms
