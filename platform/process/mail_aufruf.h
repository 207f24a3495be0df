// The mail client's compose text, built so that case data stay data:
//
//   -compose "to='a@b.de',subject='...',body='...',attachment='C:\...\x.pdf'"
//
// The mail client (and our launcher's way to xdg-email) reads this text as a
// list of key='value' fields separated by commas; a quoted value ends at the
// first apostrophe that a comma (or the end of the text) follows. The whole
// text is one argument of a command line split at blanks outside double
// quotes. So:
//   - the recipient is refused unless it is empty or a list of plain mail
//     addresses (local@domain, separated by "," or ";" and blanks): no
//     quotes, no "=", no blanks inside, no control characters;
//   - in subject and body an apostrophe followed by a comma becomes "´" (it
//     could end the field), a double quote becomes an apostrophe (it would end
//     the argument), control characters other than line breaks and tabs (in the
//     body) become blanks;
//   - the attachment is the one document given: a path holding a comma (the
//     client splits its list there), an apostrophe or a double quote is
//     refused.
// The text is final: no "&name" marks are put in (start it with
// plat::process::starte_mit_antwort, not through a text with marks).
// Texts are program text (code page 850).
#pragma once

#include <string>
#include <string_view>

#include "platform/ergebnis/ergebnis.h"

namespace plat::process {

struct Mailauftrag {
  std::string an;       // the recipient (or list), may be empty
  std::string betreff;  // subject
  std::string text;     // body
  std::string anhang;   // the document to attach, may be empty
  // Where the recipient came from, for the message that refuses it
  // ("dem Feld 1->ansp_mail").
  std::string an_herkunft;
};

// Whether `an` is empty or a list of plain mail addresses (see above).
bool ist_mailadresse(std::string_view an);

// The compose text, or a Fehler (FehlerArt::Ungueltig) naming the value and
// where it came from; nothing is started.
Ergebnis<std::string> compose_text(const Mailauftrag& m);

}  // namespace plat::process
