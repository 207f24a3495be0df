// One way to report an expected failure: a function that can fail for a reason
// the caller must handle (a file that is not there, a table another program
// holds, an invoice that does not parse) returns an Ergebnis: its value, or a
// Fehler with a kind and a German message for the user.
//
// Code decides by the kind, never by the message's words. The message is
// program text (code page 850, as every text the program shows); it names what
// failed and, where the user can act, what to do.
//
// Exceptions stay for the run-time errors that the error handling of the
// expression evaluator and the host catches (Laufzeitfehler, TabellenFehler).
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace plat {

// Why something failed, as far as a caller acts on it.
enum class FehlerArt {
  Fehlt,        // a file, folder, table, program or entry that is not there
  Belegt,       // held by another program or user (locks, exclusive use)
  Unlesbar,     // there, but not readable or not of the expected format
  Ungueltig,    // input that breaks a rule (a name, a value, a syntax)
  Schreiben,    // writing, renaming or creating failed
  Programm,     // an outside program did not do its job
  Abgebrochen,  // the user or a time limit ended it
  Intern,       // anything else: a fault of ours
};

struct [[nodiscard]] Fehler {
  FehlerArt art = FehlerArt::Intern;
  std::string meldung;  // German, code page 850
};

inline Fehler fehler(FehlerArt art, std::string meldung) { return Fehler{art, std::move(meldung)}; }

// The value T, or a Fehler.
template <class T>
class [[nodiscard]] Ergebnis {
 public:
  Ergebnis(T wert) : inhalt_(std::in_place_index<0>, std::move(wert)) {}  // NOLINT(google-explicit-constructor)
  Ergebnis(Fehler f) : inhalt_(std::in_place_index<1>, std::move(f)) {}   // NOLINT(google-explicit-constructor)

  bool ok() const { return inhalt_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& wert() & {
    assert(ok());
    return std::get<0>(inhalt_);
  }
  const T& wert() const& {
    assert(ok());
    return std::get<0>(inhalt_);
  }
  T&& wert() && {
    assert(ok());
    return std::get<0>(std::move(inhalt_));
  }
  T* operator->() { return &wert(); }
  const T* operator->() const { return &wert(); }
  T& operator*() & { return wert(); }
  const T& operator*() const& { return wert(); }

  const Fehler& fehler() const& {
    assert(!ok());
    return std::get<1>(inhalt_);
  }
  Fehler&& fehler() && {
    assert(!ok());
    return std::get<1>(std::move(inhalt_));
  }
  FehlerArt art() const { return fehler().art; }
  const std::string& meldung() const { return fehler().meldung; }

 private:
  std::variant<T, Fehler> inhalt_;
};

// Success without a value, or a Fehler.
template <>
class [[nodiscard]] Ergebnis<void> {
 public:
  Ergebnis() = default;
  Ergebnis(Fehler f) : fehler_(std::move(f)), ok_(false) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Fehler& fehler() const& {
    assert(!ok_);
    return fehler_;
  }
  Fehler&& fehler() && {
    assert(!ok_);
    return std::move(fehler_);
  }
  FehlerArt art() const { return fehler().art; }
  const std::string& meldung() const { return fehler().meldung; }

 private:
  Fehler fehler_;
  bool ok_ = true;
};

using Erfolg = Ergebnis<void>;

}  // namespace plat
