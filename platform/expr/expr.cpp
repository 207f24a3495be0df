/*
 * Parses expression texts once, keeps each parse result (tree or syntax error) in a cache keyed by
 * the text, and evaluates the trees. auswerten and the block functions run through
 * intern::geschuetzt. Only in the outermost evaluation outside a type check does it turn an
 * exception into a report through fehler_melden and an AuswertungAbbruch; nested evaluations let
 * their errors rise to it. Verschachtelung and PruefModus share file-level counters: the first
 * counts depth and measures stack use, the second marks a running type check.
 * typ_pruefen_begruendet evaluates under PruefModus and turns exceptions into type letters.
 */
#include "platform/expr/expr.h"

#include <cctype>
#include <unordered_map>
#include <variant>

#include "platform/expr/auswertung.h"
#include "platform/expr/eingebaut.h"
#include "platform/expr/fehler.h"
#include "platform/expr/lexer.h"
#include "platform/expr/parser.h"
#include "platform/runtime/funktionen.h"
#include "platform/runtime/laufzeitfehler.h"
#include "platform/runtime/variablen.h"
#include "platform/text/programmtext.h"

namespace plat::expr {

using rt::Value;

namespace {

// --- Parsed expressions, cached by their text --------------------------------

struct Geparst {
  KnotenPtr knoten;
  // `knoten` stays empty when the parse failed.
  SyntaxFehler fehler{0, ""};  // spalte 0: none
};

// With is_transparent and std::equal_to<>, cache.find takes the string_view directly, so a hit
// builds no std::string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// On reaching this size the whole cache is dropped, not single entries.
constexpr std::size_t kMaxCache = 5000;

// A failed parse is cached as well, so a bad text is not parsed again either.
std::shared_ptr<const Geparst> hole(std::string_view text) {
  static std::unordered_map<std::string, std::shared_ptr<const Geparst>, TextHash, std::equal_to<>>
      cache;
  if (auto it = cache.find(text); it != cache.end()) return it->second;
  auto g = std::make_shared<Geparst>();
  try {
    g->knoten = parse(text);
  } catch (const SyntaxFehler& f) {
    g->fehler = f;
  }
  if (cache.size() >= kMaxCache) cache.clear();  // entries in use stay alive through their owners
  cache.emplace(std::string(text), g);
  return g;
}

std::string syntax_text(const SyntaxFehler& f) {
  return "Syntaxfehler an Spalte " + std::to_string(f.spalte) + ": " + f.grund;
}

// A syntax error met while evaluating: a run-time error like any other, but
// its kind stays known to the error handling.
class SyntaxAbbruch : public rt::Laufzeitfehler {
 public:
  explicit SyntaxAbbruch(const SyntaxFehler& f) : rt::Laufzeitfehler(syntax_text(f)) {}
};

// --- Nesting and the error funnel --------------------------------------------

int g_tiefe = 0;
// Number of PruefModus objects alive; nonzero means a type check is running.
int g_pruefen = 0;
const char* g_stapel_basis = nullptr;

constexpr int kMaxVerschachtelung = 200;
// Stack the nested evaluations may use before they are stopped.
constexpr std::ptrdiff_t kMaxStapel = std::ptrdiff_t{3} * 1024 * 1024;

}  // namespace

namespace intern {

// The outermost nesting records its frame as the base, and deeper ones measure their distance from
// it in either direction. The counter is undone by hand before the throw, because a constructor
// that throws gets no destructor call. The 201st level, or more than 3 * 1024 * 1024 bytes of
// stack, ends the evaluation.
Verschachtelung::Verschachtelung() {
  const char* hier = static_cast<const char*>(__builtin_frame_address(0));
  if (g_tiefe == 0) g_stapel_basis = hier;
  ++g_tiefe;
  const std::ptrdiff_t benutzt = g_stapel_basis - hier;
  if (g_tiefe > kMaxVerschachtelung || benutzt > kMaxStapel || benutzt < -kMaxStapel) {
    --g_tiefe;
    throw rt::Laufzeitfehler("Rekursion zu tief");
  }
}

Verschachtelung::~Verschachtelung() { --g_tiefe; }

// Only this level reports errors, and never during a type check.
bool Verschachtelung::aussen() const { return g_tiefe == 1 && g_pruefen == 0; }

PruefModus::PruefModus() { ++g_pruefen; }
PruefModus::~PruefModus() { --g_pruefen; }

Value geschuetzt(std::string_view ausdruck, const std::function<Value()>& f) {
  Verschachtelung v;
  // Nested levels pass every exception on unchanged to the outermost level, which reports it once
  // with its own text.
  if (!v.aussen()) return f();
  std::string ursache;
  Ausdrucksfehler art = Ausdrucksfehler::Auswertung;
  try {
    return f();
  } catch (const AuswertungAbbruch&) {
    throw;
  } catch (const rt::SchreibVerbot&) {
    // Not an error of the expression: whoever set the guard reports it.
    throw;
  } catch (const SyntaxAbbruch& e) {
    ursache = e.what();
    art = Ausdrucksfehler::Syntax;
  } catch (const rt::NameUndefiniert& e) {
    ursache = e.what();
    art = Ausdrucksfehler::Name;
  } catch (const std::bad_alloc&) {
    ursache = plat::text::cp850("Speicher erschöpft");
  } catch (const std::bad_variant_access&) {
    ursache = "Typfehler: Wert hat nicht den erwarteten Typ";
  } catch (const std::exception& e) {
    ursache = e.what();
  } catch (...) {
    ursache = "Unbekannter Fehler";
  }
  // The report comes before the throw; the kind set in the catch clauses travels in the
  // AuswertungAbbruch.
  fehler_melden(ausdruck, ursache);
  throw AuswertungAbbruch(std::string(ausdruck), ursache, art);
}

// The frame lives for the call only, so parameters vanish afterwards. Missing arguments become
// NIL, surplus ones are ignored, and a block with no expressions gives NIL.
Value fuehre_aus(const std::shared_ptr<const BlockRumpf>& r, const std::vector<Value>& args) {
  return geschuetzt(r->quelle, [&]() {
    rt::Rahmen rahmen;
    for (std::size_t i = 0; i < r->parameter.size(); ++i)
      rahmen.erzeuge(r->parameter[i], i < args.size() ? args[i] : Value());
    Value v;
    for (const auto& a : r->ausdruecke) v = a->wert();
    return v;
  });
}

}  // namespace intern

// --- The operations ----------------------------------------------------------

std::string typ_pruefen(std::string_view text) noexcept { return typ_pruefen_begruendet(text).typ; }

// Evaluates for real, so functions in the text run. PruefModus keeps geschuetzt from reporting,
// and Verschachtelung still limits the depth. A text value whose node reports field type M gives
// 'M'.
Typpruefung typ_pruefen_begruendet(std::string_view text) noexcept {
  try {
    eingebaute_sicherstellen();
    const auto g = hole(text);
    if (g->fehler.spalte != 0) return {"UE", syntax_text(g->fehler), Ausdrucksfehler::Syntax};
    intern::PruefModus p;
    intern::Verschachtelung v;
    const Value w = g->knoten->wert();
    if (w.ist_text() && g->knoten->feld_typ() == 'M') return {"M", ""};
    return {std::string(1, w.typ_buchstabe()), ""};
  } catch (const rt::NameUndefiniert& f) {
    return {"U", f.what(), Ausdrucksfehler::Name};
  } catch (const std::exception& f) {
    return {"UE", f.what()};
  } catch (...) {
    return {"UE", "Unbekannter Fehler"};
  }
}

// `bekannt` is moved into the check and back, so names the text assigns stay for the caller's next
// text; on a syntax error it is left as it was.
std::vector<std::string> namen_pruefen(std::string_view text, std::set<std::string>& bekannt) {
  eingebaute_sicherstellen();
  const auto g = hole(text);
  if (g->fehler.spalte != 0) return {syntax_text(g->fehler)};
  Namenspruefung p;
  p.bekannt = std::move(bekannt);
  g->knoten->namen(p);
  bekannt = std::move(p.bekannt);
  return std::move(p.fehlend);
}

std::string syntax_pruefen(std::string_view text) {
  const auto g = hole(text);
  return g->fehler.spalte != 0 ? syntax_text(g->fehler) : std::string();
}

Value auswerten(std::string_view text) {
  eingebaute_sicherstellen();
  const auto g = hole(text);
  return intern::geschuetzt(text, [&]() -> Value {
    // Thrown inside geschuetzt, so a cached syntax error is reported like any evaluation error,
    // with kind Syntax.
    if (g->fehler.spalte != 0) throw SyntaxAbbruch(g->fehler);
    return g->knoten->wert();
  });
}

Value block_kompilieren(std::string_view text) {
  eingebaute_sicherstellen();
  const auto g = hole(text);
  return intern::geschuetzt(text, [&]() -> Value {
    if (g->fehler.spalte != 0) throw SyntaxAbbruch(g->fehler);
    // Only a text whose top node is a block literal passes.
    if (!dynamic_cast<const BlockLiteral*>(g->knoten.get()))
      throw rt::Laufzeitfehler("Kein Codeblock: erwartet wird {|...| ...}");
    return g->knoten->wert();
  });
}

Value block_ausfuehren(const Value& block, const std::vector<Value>& args) {
  return intern::geschuetzt("EVAL", [&]() -> Value {
    if (!block.ist_block()) throw rt::Laufzeitfehler("Kein Codeblock");
    return block.block()->call(args);
  });
}

std::string namen_ersetzen(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // An '&' followed by a blank, or at the end, is copied as it is. In '&cName&cHerr' the first
    // name ends at the second '&'.
    if (text[i] == '&' && i + 1 < text.size() && name_anfang(text[i + 1])) {
      std::size_t j = i + 1;
      while (j < text.size() && name_zeichen(text[j])) ++j;
      const Value* v = rt::finde_variable(text.substr(i + 1, j - i - 1));
      if (v && v->ist_text())
        out += v->text();
      else
        out.append(text.substr(i, j - i));  // unknown or not text: left as written
      i = j;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace plat::expr
