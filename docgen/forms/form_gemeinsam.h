// Steps that the three form generators share: the case folder, the mail
// body, the viewer list, and reading a text file that enters the program.
#pragma once

#include <optional>
#include <string>

namespace docgen::forms {

// The case number text of the case record in work area 1.
std::string fallnummer();

// Creates the case folder when it is missing; false (with the message) when
// it cannot be made.
bool lege_fallordner_an(const std::string& ordner);

// A Windows-1252 text file converted to code page 850; nullopt when it does
// not exist. A character that code page 850 lacks is reported by a message
// naming the file, and `fehler` is set.
std::optional<std::string> lies_text_1252(const std::string& pfad, bool& fehler);

// The mail body: "Body.txt" of the forms folder named by the first character
// of cFormular, with its placeholders replaced; "" when cFormular is empty or
// the file is missing. nullopt after a message about the file.
std::optional<std::string> mail_body(const std::string& cFormular);

}  // namespace docgen::forms
