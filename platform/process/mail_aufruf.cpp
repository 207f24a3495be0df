/*
 * Builds the client's -compose argument from a Mailauftrag and refuses values that could change
 * its field structure. compose_text first checks the recipient list through ist_mailadresse and
 * eine_adresse and the attachment character by character. On a bad value it returns a Fehler
 * before anything is built. Only then does it normalise the recipient list and pass subject and
 * body through feldwert.
 */
#include "platform/process/mail_aufruf.h"

#include <cctype>

#include "platform/text/programmtext.h"

namespace plat::process {
namespace {

// DEL counts as a control character along with the bytes below 0x20.
bool ist_steuerzeichen(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

// local@domain: the local part of letters, digits and !#$%&*+-/?^_`{|}~. ,
// the domain of labels of letters, digits and "-" joined by dots.
bool eine_adresse(std::string_view a) {
  const std::size_t at = a.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 >= a.size()) return false;
  if (a.find('@', at + 1) != std::string_view::npos) return false;
  for (const char c : a.substr(0, at)) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) == 0 &&
        std::string_view("!#$%&*+-/?^_`{|}~.").find(c) == std::string_view::npos)
      return false;
  }
  const std::string_view domain = a.substr(at + 1);
  // The domain is not empty here, because the check above requires a character after '@'. Leading,
  // trailing and doubled dots fail, e.g. "a@b..de".
  if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos)
    return false;
  for (const char c : domain) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) == 0 && c != '-' && c != '.') return false;
  }
  return true;
}

// Subject and body as a quoted field can carry them (see the header).
std::string feldwert(std::string_view wert, bool zeilen) {
  std::string r;
  r.reserve(wert.size());
  for (std::size_t i = 0; i < wert.size(); ++i) {
    char c = wert[i];
    // The double quote is turned into an apostrophe first, so one standing before a comma also
    // becomes "´". The look-ahead reads the original next character, e.g. "O'," becomes "O´,".
    if (c == '"') c = '\'';
    // For the subject (zeilen false), CR, LF and tab become blanks as well.
    if (ist_steuerzeichen(c) && !(zeilen && (c == '\r' || c == '\n' || c == '\t'))) c = ' ';
    if (c == '\'' && i + 1 < wert.size() && wert[i + 1] == ',') {
      r += text::cp850("´");
      continue;
    }
    r += c;
  }
  return r;
}

}  // namespace

bool ist_mailadresse(std::string_view an) {
  std::size_t a = 0;
  while (a < an.size()) {
    std::size_t e = an.find_first_of(",;", a);
    if (e == std::string_view::npos) e = an.size();
    std::string_view teil = an.substr(a, e - a);
    while (!teil.empty() && teil.front() == ' ') teil.remove_prefix(1);
    while (!teil.empty() && teil.back() == ' ') teil.remove_suffix(1);
    // An empty part only at the end of the list ("a@b.de, ").
    if (teil.empty() ? e < an.size() : !eine_adresse(teil)) return false;
    a = e + 1;
  }
  return true;
}

Ergebnis<std::string> compose_text(const Mailauftrag& m) {
  if (!ist_mailadresse(m.an)) {
    const std::string herkunft = m.an_herkunft.empty() ? "" : " aus " + m.an_herkunft;
    std::string wert;
    // Control characters are blanked only in the message shown, which keeps the reported value on
    // one line.
    for (const char c : m.an) wert += ist_steuerzeichen(c) ? ' ' : c;
    return fehler(FehlerArt::Ungueltig,
                  text::cp850("Der Empfänger") + herkunft + " ist keine Mailadresse: \"" + wert +
                      text::cp850("\". Die Mail wurde nicht geöffnet; bitte die Adresse im Fall "
                                  "berichtigen."));
  }
  for (const char c : m.anhang) {
    if (c == ',' || c == '\'' || c == '"' || ist_steuerzeichen(c)) {
      return fehler(FehlerArt::Ungueltig,
                    "Der Anhang " + m.anhang +
                        text::cp850(" lässt sich nicht mailen: Der Name enthält ein Komma, ein "
                                    "Anführungszeichen oder ein Steuerzeichen. Die Mail wurde "
                                    "nicht geöffnet."));
    }
  }
  std::string an;
  for (const char c : m.an)
    if (c != ' ') an += c == ';' ? ',' : c;
  if (!an.empty() && an.back() == ',') an.pop_back();
  // The attachment is inserted as it is; the loop above has already refused every character that
  // could end its field.
  return "-compose \"to='" + an + "',subject='" + feldwert(m.betreff, false) + "',body='" +
         feldwert(m.text, true) + "',attachment='" + m.anhang + "'\"";
}

}  // namespace plat::process
