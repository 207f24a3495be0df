/*
 * Keeps the registry of callable functions, keyed by upper-cased name, plus a set of the names
 * registered as writing. registriere_funktion wraps a writing function in a check of the NurLesen
 * nesting count, so the refusal happens when the function is called, not when it is registered.
 * Lookups return pointers into the map. The generation count rises with each registration so that
 * cached lookups can be renewed.
 */
#include "platform/runtime/funktionen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/runtime/variablen.h"
#include "platform/text/programmtext.h"

namespace plat::rt {

namespace {

struct TextHash {
  using is_transparent = void;
  // is_transparent together with std::equal_to<> lets find take a string_view without building a
  // std::string.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Entries are never removed, so pointers into the map stay valid.
using Register = std::unordered_map<std::string, Funktion, TextHash, std::equal_to<>>;

Register& reg() {
  static Register r;
  return r;
}

// The names registered as writing (upper case).
std::set<std::string, std::less<>>& schreibende() {
  static std::set<std::string, std::less<>> s;
  return s;
}

std::uint64_t g_generation = 1;
int g_nur_lesen = 0;
std::uint64_t g_verbote = 0;
std::string g_letztes_verbot;

}  // namespace

void registriere_funktion(std::string_view name, Funktion f, Wirkung wirkung) {
  std::string g = gross(name);
  if (wirkung == Wirkung::schreibt) {
    // The registry itself keeps the rule: the function never runs under NurLesen.
    f = [f = std::move(f), name = std::string(name)](Argumente& a) -> Value {
      if (g_nur_lesen > 0) {
        ++g_verbote;
        g_letztes_verbot = name;
        throw SchreibVerbot(name);
      }
      return f(a);
    };
    schreibende().insert(g);
  } else {
    // Registering a name again as reading drops its writing mark.
    schreibende().erase(g);
  }
  // Assigning over an existing entry keeps its address, so earlier finde_funktion pointers now
  // call the new function.
  reg()[std::move(g)] = std::move(f);
  ++g_generation;
}

bool schreibt(std::string_view name) { return schreibende().count(gross(name)) != 0; }

std::vector<std::string> registrierte_funktionen() {
  std::vector<std::string> r;
  r.reserve(reg().size());
  for (const auto& [name, f] : reg()) r.push_back(name);
  std::sort(r.begin(), r.end());
  return r;
}

SchreibVerbot::SchreibVerbot(std::string funktion)
    : Laufzeitfehler(funktion +
                     text::cp850(" schreibt oder startet ein Programm und läuft nicht in einem "
                                 "Platzhalter, der aus Falldaten kommt (einem Feld, einer "
                                 "Variablen oder dem Ergebnis einer Funktion)")),
      funktion_(std::move(funktion)) {}

// This is a count, so guards nest: with two alive and one destroyed, nur_lesen stays true.
NurLesen::NurLesen() { ++g_nur_lesen; }
NurLesen::~NurLesen() { --g_nur_lesen; }
bool nur_lesen() { return g_nur_lesen > 0; }
std::uint64_t schreibverbote() { return g_verbote; }
const std::string& letztes_schreibverbot() { return g_letztes_verbot; }

const Funktion* finde_funktion_gross(std::string_view name_gross) {
  auto& r = reg();
  auto it = r.find(name_gross);
  return it == r.end() ? nullptr : &it->second;
}

const Funktion* finde_funktion(std::string_view name) { return finde_funktion_gross(gross(name)); }

std::uint64_t funktionen_generation() { return g_generation; }

namespace bindung {

void falscher_typ(int pos, const char* erwartet) {
  throw Laufzeitfehler("Argument " + std::to_string(pos) + ": " + erwartet + " erwartet");
}

long ganz(double n) {
  if (std::isnan(n)) return 0;
  // For example, -2.7 gives -2 and 1e12 gives 2147483647.
  return static_cast<long>(std::clamp(std::trunc(n), -2147483647.0, 2147483647.0));
}

}  // namespace bindung

}  // namespace plat::rt
