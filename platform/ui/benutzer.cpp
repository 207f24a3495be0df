/*
 * Holds the current Benutzer implementation, which falls back to a console SkriptBenutzer that
 * also writes to stderr. SkriptBenutzer records each message, question and choice in its log. It
 * answers questions and choices from separate queues, in the order they were queued. Its modifier
 * keys are flags set with halte.
 */
#include "platform/ui/benutzer.h"

#include <iostream>

#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace plat::ui {
namespace {

SkriptBenutzer& konsole() {
  // Created on first use; it is not strict, so an unanswered question is answered No.
  static SkriptBenutzer k(true);
  return k;
}

// Null selects the console implementation.
Benutzer* aktuell = nullptr;

// Texts are program text in code page 850 and are converted lossily to UTF-8 for the terminal.
void auf_stderr_schreiben(const char* art, const std::string& text, const std::string& titel) {
  using plat::text::CodePage;
  std::cerr << art;
  if (!titel.empty())
    std::cerr << " [" << text::convert_lossy(titel, CodePage::Cp850, CodePage::Utf8) << "]";
  std::cerr << ": " << text::convert_lossy(text, CodePage::Cp850, CodePage::Utf8) << std::endl;
}

}  // namespace

// The base gives no answer ahead, so the window is shown.
std::optional<int> Benutzer::vorgegebene_wahl(const std::string&, const std::string&,
                                              const std::vector<std::string>&, void*) {
  return std::nullopt;
}

Benutzer& benutzer() { return aktuell ? *aktuell : konsole(); }
void setze_benutzer(Benutzer* b) { aktuell = b; }

// Keeps the previous implementation so the destructor can restore it; nested switches unwind in
// reverse order.
BenutzerWechsel::BenutzerWechsel(Benutzer& b) : vorher_(aktuell) { aktuell = &b; }
BenutzerWechsel::~BenutzerWechsel() { aktuell = vorher_; }

void SkriptBenutzer::meldung(const std::string& text, const std::string& titel, void*) {
  protokoll_.push_back({"meldung", text, titel});
  if (auf_stderr_) auf_stderr_schreiben("Meldung", text, titel);
}

bool SkriptBenutzer::frage(const std::string& text, const std::string& titel, void*) {
  protokoll_.push_back({"frage", text, titel});
  // The question is logged before this throw, so it stays in the log even when nobody answers it.
  if (streng_ && antworten_.empty()) {
    throw KeineAntwort("Ohne Bildschirm kann niemand die Frage \"" +
                       (titel.empty() ? text : titel + " " + text) +
                       "\" beantworten, und es ist keine Antwort vorgegeben (--answer yes|no).");
  }
  // When no answer is queued outside strict mode, the answer is No.
  bool ja = false;
  if (!antworten_.empty()) {
    ja = antworten_.front();
    antworten_.pop_front();
  }
  if (auf_stderr_) auf_stderr_schreiben(ja ? "Frage (Ja)" : "Frage (Nein)", text, titel);
  return ja;
}

std::optional<int> SkriptBenutzer::vorgegebene_wahl(const std::string& fenster,
                                                    const std::string& titel,
                                                    const std::vector<std::string>& eintraege,
                                                    void*) {
  const std::string name = fenster + " (\"" + titel + "\")";
  const std::string hinweis = wahl_hinweis_.empty() ? "" : " " + wahl_hinweis_;
  // Unlike a question, a choice without a queued answer always throws.
  if (wahlen_.empty()) {
    throw KeineWahl("Ohne Bildschirm kann niemand im Auswahlfenster " + name +
                    plat::text::cp850(" wählen, und es ist keine Wahl vorgegeben.") + hinweis);
  }
  // The number is taken off the queue before it is checked, so a rejected number is not used
  // again.
  const int nummer = wahlen_.front();
  wahlen_.pop_front();
  // Valid numbers run from 0 (Esc) to the entry count: with 3 entries, 0 to 3.
  if (nummer < 0 || static_cast<std::size_t>(nummer) > eintraege.size()) {
    throw KeineWahl("Die vorgegebene Wahl " + std::to_string(nummer) + " passt nicht zum " +
                    "Auswahlfenster " + name + " mit " + std::to_string(eintraege.size()) +
                    plat::text::cp850(" Einträgen (0 ist Esc).") + hinweis);
  }
  protokoll_.push_back({"wahl", fenster + " " + std::to_string(nummer), titel});
  if (auf_stderr_) {
    // Entry numbers start at 1, hence the index nummer - 1.
    auf_stderr_schreiben("Auswahl", nummer == 0 ? std::string("Esc") : eintraege[nummer - 1],
                         titel);
  }
  return nummer;
}

bool SkriptBenutzer::gedrueckt(Taste taste) {
  switch (taste) {
    case Taste::Shift:
      return shift_;
    case Taste::Ctrl:
      return ctrl_;
    case Taste::Alt:
      return alt_;
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

void SkriptBenutzer::halte(Taste taste, bool an) {
  switch (taste) {
    case Taste::Shift:
      shift_ = an;
      break;
    case Taste::Ctrl:
      ctrl_ = an;
      break;
    case Taste::Alt:
      alt_ = an;
      break;
  }
}

// Keeps only the texts of "meldung" entries, in the order they were logged.
std::vector<std::string> SkriptBenutzer::meldungen() const {
  std::vector<std::string> r;
  for (const auto& e : protokoll_) {
    if (e.art == "meldung") r.push_back(e.text);
  }
  return r;
}

}  // namespace plat::ui
