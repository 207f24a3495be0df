// Steps that the three form generators share: the case folder, the mail
// body, the viewer list, and reading a text file that enters the program.
#pragma once

#include <string>

#include "platform/ergebnis/ergebnis.h"

namespace docgen::forms {

// The case number text of the case record in work area 1.
std::string fallnummer();

// Creates the case folder when it is missing; Schreiben when it cannot be
// made.
plat::Erfolg lege_fallordner_an(const std::string& ordner);

// A Windows-1252 text file converted to code page 850. Fails with Fehlt when
// it does not exist, with Unlesbar (naming the file and the place) when it
// holds a character that code page 850 lacks.
plat::Ergebnis<std::string> lies_text_1252(const std::string& pfad);

// The mail body: "Body.txt" of the forms folder named by the first character
// of cFormular, with its placeholders replaced; "" when cFormular is empty or
// the file is missing. Fails as lies_text_1252 when the file is unreadable.
plat::Ergebnis<std::string> mail_body(const std::string& cFormular);

}  // namespace docgen::forms
