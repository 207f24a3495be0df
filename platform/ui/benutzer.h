// The user seam: everything the program asks of or shows to the person at the
// desk goes through here, so that tests and runs without a display can answer
// instead of a person.
//
// All texts are program text in code page 850; implementations convert at
// their own edge.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ergebnis/ergebnis.h"

namespace plat::ui {

enum class Taste { Shift, Ctrl, Alt };

class Benutzer {
 public:
  virtual ~Benutzer() = default;
  // A modal message box with one OK button. `besitzer` is the owner window
  // (a QWidget* for the Qt implementation; null for none).
  virtual void meldung(const std::string& text, const std::string& titel = "",
                       void* besitzer = nullptr) = 0;
  // A modal Yes/No box; true for Yes.
  virtual bool frage(const std::string& text, const std::string& titel = "",
                     void* besitzer = nullptr) = 0;
  // State of a modifier key at the moment of the call.
  virtual bool gedrueckt(Taste taste) = 0;
  // The answer to a choice window given ahead: the number of the chosen entry
  // (from 1), or 0 for leaving it with Esc. No value: the window is shown and
  // the person at the desk chooses in it (the default). `fenster` names the
  // window (its function), `titel` is its title; both and the entries are
  // program text.
  virtual std::optional<int> vorgegebene_wahl(const std::string& fenster, const std::string& titel,
                                              const std::vector<std::string>& eintraege,
                                              void* besitzer = nullptr);
};

// A choice window that nobody can answer: no display, and no answer given
// ahead. The text (program text) names the window.
class KeineWahl : public std::runtime_error {
 public:
  explicit KeineWahl(const std::string& text) : std::runtime_error(text) {}
};

// The implementation in force. Defaults to a KonsolenBenutzer.
Benutzer& benutzer();
// Installs `b` (not owned) as the implementation; null restores the default.
void setze_benutzer(Benutzer* b);

// True when `e` succeeded; else its message is shown in a message box (the
// user's side of a failure the caller ends with).
//   if (!gelungen(lege_fallordner_an(ordner))) return false;
template <class T>
bool gelungen(const Ergebnis<T>& e) {
  if (e.ok()) return true;
  benutzer().meldung(e.meldung());
  return false;
}

// Installs an implementation for the lifetime of the object.
class BenutzerWechsel {
 public:
  explicit BenutzerWechsel(Benutzer& b);
  ~BenutzerWechsel();
  BenutzerWechsel(const BenutzerWechsel&) = delete;
  BenutzerWechsel& operator=(const BenutzerWechsel&) = delete;

 private:
  Benutzer* vorher_;
};

// A question that a script did not answer (see SkriptBenutzer::streng). The
// text names the question (code page 850).
class KeineAntwort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Answers from a script: messages are recorded, questions are answered from a
// queue (No when it is empty), choice windows from a queue of their own (a
// window without an answer throws KeineWahl, since nobody could choose),
// modifier keys come from a fixed set. Used by tests and by runs without a
// display (message boxes then also go to stderr).
class SkriptBenutzer : public Benutzer {
 public:
  struct Eintrag {
    std::string art;   // "meldung", "frage" or "wahl"
    std::string text;  // for "wahl": the window's name and the number, "ButtonFenster 2"
    std::string titel;
  };

  explicit SkriptBenutzer(bool auf_stderr = false) : auf_stderr_(auf_stderr) {}

  void meldung(const std::string& text, const std::string& titel, void* besitzer) override;
  bool frage(const std::string& text, const std::string& titel, void* besitzer) override;
  bool gedrueckt(Taste taste) override;
  // The next answer of the queue; throws KeineWahl when there is none or it
  // names no entry. Recorded as "wahl" with the title and the number.
  std::optional<int> vorgegebene_wahl(const std::string& fenster, const std::string& titel,
                                      const std::vector<std::string>& eintraege,
                                      void* besitzer) override;

  void antworte(bool ja) { antworten_.push_back(ja); }
  // Queues the answer for the next choice window: an entry number, 0 for Esc.
  void waehle(int nummer) { wahlen_.push_back(nummer); }
  // Added to the message of KeineWahl: how to give an answer (program text).
  void setze_wahl_hinweis(std::string hinweis) { wahl_hinweis_ = std::move(hinweis); }
  // With `an`, a question for which no answer is left throws KeineAntwort
  // instead of being answered No (a run without a display must not guess).
  void streng(bool an = true) { streng_ = an; }
  void halte(Taste taste, bool an = true);

  const std::vector<Eintrag>& protokoll() const { return protokoll_; }
  std::vector<std::string> meldungen() const;  // texts of the message boxes only
  void leere_protokoll() { protokoll_.clear(); }

 private:
  bool auf_stderr_;
  bool streng_ = false;
  std::deque<bool> antworten_;
  std::deque<int> wahlen_;
  std::string wahl_hinweis_;
  bool shift_ = false, ctrl_ = false, alt_ = false;
  std::vector<Eintrag> protokoll_;
};

}  // namespace plat::ui
