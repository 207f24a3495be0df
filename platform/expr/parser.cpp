/*
 * Turns expression text into a tree of nodes by recursive descent. parse() tokenizes the text with
 * zerlege and hands the tokens to a Parser, whose ganz() reads one expression and insists that the
 * Ende token follows it. Precedence climbs from assignment through .OR., .AND., negation,
 * comparison, sums, products, powers and signs to postfix index and element access on primaries.
 * Two shared counters bound the recursion: tiefe_ counts open sub-expressions and prefix
 * operators, kette_ counts links of operator chains still being built, and passing either limit
 * throws SyntaxFehler. Every error is a SyntaxFehler carrying a column.
 */
#include "platform/expr/parser.h"

#include <cstdlib>

#include "platform/runtime/variablen.h"
#include "platform/text/programmtext.h"

namespace plat::expr {

namespace {

// Deep enough for any template; shallow enough that neither parsing nor
// evaluating can exhaust the stack.
constexpr int kMaxTiefe = 100;
// Operators in one chain ("a + b + c ...") nest the tree as deeply as brackets do.
constexpr int kMaxKette = 1000;

// Walks t_ with the cursor pos_; each method starts at the current token and leaves pos_ after
// what it consumed. aktuell() reads t_[pos_] unchecked, so the vector must end with an Ende token:
// every advance follows a match on a symbol, name, number, text or logical token, so nothing moves
// past Ende.
class Parser {
 public:
  Parser(std::string_view quelle, std::vector<Token> t) : quelle_(quelle), t_(std::move(t)) {}

  // The whole text must be one expression: "1 2" parses 1, then stops at the second number and
  // reports it as unexpected.
  KnotenPtr ganz() {
    KnotenPtr k = ausdruck();
    if (aktuell().art != TokenArt::Ende) fehler("unerwartetes " + beschreibe(aktuell()));
    return k;
  }

 private:
  // Raises tiefe_ on construction and throws once it passes kMaxTiefe, then lowers it again when
  // the scope ends, so the count follows the recursion still open.
  struct Tiefe {
    explicit Tiefe(Parser& p) : p_(p) {
      if (++p_.tiefe_ > kMaxTiefe) p_.fehler("Ausdruck zu tief verschachtelt");
    }
    ~Tiefe() { --p_.tiefe_; }
    Parser& p_;
  };
  // Counts the links of one operator chain; each link is one more tree level.
  struct Kette {
    explicit Kette(Parser& p) : p_(p) {}
    // kette_ is shared by every chain still on the stack, while n_ keeps this chain's share, so
    // the destructor returns exactly its own links; in "a+b+c" summe has added 2 by the time "c"
    // is parsed and removes both when it returns.
    void glied() {
      ++n_;
      if (++p_.kette_ > kMaxKette) p_.fehler("Ausdruck zu lang verkettet");
    }
    ~Kette() { p_.kette_ -= n_; }
    Parser& p_;
    int n_ = 0;
  };

  const Token& aktuell() const { return t_[pos_]; }
  const Token& danach(std::size_t n = 1) const { return t_[std::min(pos_ + n, t_.size() - 1)]; }
  bool ist(std::string_view sym) const {
    return aktuell().art == TokenArt::Symbol && aktuell().text == sym;
  }
  // Consumes the token only on a match, so callers can test for optional symbols without backing
  // up.
  bool nimm(std::string_view sym) {
    if (!ist(sym)) return false;
    ++pos_;
    return true;
  }
  void erwarte(std::string_view sym) {
    if (!nimm(sym)) fehler("'" + std::string(sym) + "' erwartet statt " + beschreibe(aktuell()));
  }
  // The column is that of the token where parsing stopped, which can lie after the start of the
  // faulty construct.
  [[noreturn]] void fehler(const std::string& grund) const {
    throw SyntaxFehler{aktuell().spalte, grund};
  }
  // Text tokens are described without their content, the other kinds with their spelling.
  static std::string beschreibe(const Token& t) {
    switch (t.art) {
      case TokenArt::Ende:
        return "Ende des Ausdrucks";
      case TokenArt::Zahl:
        return "Zahl " + t.text;
      case TokenArt::Text:
        return "Text";
      case TokenArt::Name:
        return "Name " + t.text;
      case TokenArt::Logisch:
        return "." + t.text + ".";
      case TokenArt::Symbol:
        return "'" + t.text + "'";
    }
    return "?";
  }

  // Every complete sub-expression (brackets, index, arguments, list elements, the right side of
  // ":=") enters here, so "((1))" reaches depth 3.
  KnotenPtr ausdruck() {
    Tiefe t(*this);
    return zuweisung();
  }

  // The target may be any .OR.-level expression and is not checked here; the value goes through
  // ausdruck, so "a := b := 1" nests to the right as a := (b := 1).
  KnotenPtr zuweisung() {
    KnotenPtr ziel = oder();
    if (ist(":=")) {
      const int sp = aktuell().spalte;
      ++pos_;
      KnotenPtr wert = ausdruck();
      return std::make_unique<Zuweisung>(sp, std::move(ziel), std::move(wert));
    }
    return ziel;
  }

  // Left-associative loop: "a .OR. b .OR. c" builds ((a .OR. b) .OR. c), one tree level per link,
  // which is why each link is counted.
  KnotenPtr oder() {
    KnotenPtr a = und();
    Kette kette(*this);
    while (ist(".OR.")) {
      kette.glied();
      const int sp = aktuell().spalte;
      ++pos_;
      a = std::make_unique<Binaer>(sp, Op::Oder, std::move(a), und());
    }
    return a;
  }

  KnotenPtr und() {
    KnotenPtr a = nicht();
    Kette kette(*this);
    while (ist(".AND.")) {
      kette.glied();
      const int sp = aktuell().spalte;
      ++pos_;
      a = std::make_unique<Binaer>(sp, Op::Und, std::move(a), nicht());
    }
    return a;
  }

  // Negation binds looser than comparison, so ".NOT. a = b" negates (a = b); ".NOT." and "!" give
  // the same node, and stacked negations recurse, each under its own Tiefe.
  KnotenPtr nicht() {
    if (ist(".NOT.") || ist("!")) {
      Tiefe t(*this);
      const int sp = aktuell().spalte;
      ++pos_;
      return std::make_unique<Unaer>(sp, '!', nicht());
    }
    return vergleich();
  }

  KnotenPtr vergleich() {
    KnotenPtr a = summe();
    Kette kette(*this);
    for (;;) {
      Op op;
      // ist compares the whole token text, so testing "<" before "<=" cannot misread "<=";
      // comparisons chain to the left, "a < b < c" being (a < b) < c.
      if (ist("="))
        op = Op::Gleich;
      else if (ist("=="))
        op = Op::Exakt;
      else if (ist("!=") || ist("<>") || ist("#"))
        op = Op::Ungleich;
      else if (ist("<"))
        op = Op::Kleiner;
      else if (ist(">"))
        op = Op::Groesser;
      else if (ist("<="))
        op = Op::KleinerGleich;
      else if (ist(">="))
        op = Op::GroesserGleich;
      else if (ist("$"))
        op = Op::Enthalten;
      else
        return a;
      kette.glied();
      const int sp = aktuell().spalte;
      ++pos_;
      a = std::make_unique<Binaer>(sp, op, std::move(a), summe());
    }
  }

  KnotenPtr summe() {
    KnotenPtr a = produkt();
    Kette kette(*this);
    while (ist("+") || ist("-")) {
      kette.glied();
      const Op op = ist("+") ? Op::Plus : Op::Minus;
      const int sp = aktuell().spalte;
      ++pos_;
      a = std::make_unique<Binaer>(sp, op, std::move(a), produkt());
    }
    return a;
  }

  KnotenPtr produkt() {
    KnotenPtr a = potenz();
    Kette kette(*this);
    while (ist("*") || ist("/") || ist("%")) {
      kette.glied();
      // "%" is the only remaining choice and gives Op::Rest.
      const Op op = ist("*") ? Op::Mal : ist("/") ? Op::Durch : Op::Rest;
      const int sp = aktuell().spalte;
      ++pos_;
      a = std::make_unique<Binaer>(sp, op, std::move(a), potenz());
    }
    return a;
  }

  // Powers chain to the left too: "2**3**2" parses as (2**3)**2. Operands are signed terms, so
  // "-2^2" parses as (-2)^2.
  KnotenPtr potenz() {
    KnotenPtr a = vorzeichen();
    Kette kette(*this);
    while (ist("**") || ist("^")) {
      kette.glied();
      const int sp = aktuell().spalte;
      ++pos_;
      a = std::make_unique<Binaer>(sp, Op::Hoch, std::move(a), vorzeichen());
    }
    return a;
  }

  // Stacked signs such as "--x" recurse, each under a Tiefe; the operator char is the '-' or '+'
  // of the matched token.
  KnotenPtr vorzeichen() {
    if (ist("-") || ist("+")) {
      Tiefe t(*this);
      const int sp = aktuell().spalte;
      const char op = aktuell().text[0];
      ++pos_;
      return std::make_unique<Unaer>(sp, op, vorzeichen());
    }
    // Postfixes attach to the primary, inside any sign: "-a[1]" is -(a[1]).
    return nachsatz(grundform());
  }

  // Wraps k once per postfix, left to right: "a[1]:b" becomes Element(Index(a, 1), b).
  KnotenPtr nachsatz(KnotenPtr k) {
    Kette kette(*this);
    for (;;) {
      // The link is counted on the final pass that returns as well, so even a bare primary holds
      // one link until nachsatz returns.
      kette.glied();
      // Read before anything is consumed, so the node's column is that of "[" or ":".
      const int sp = aktuell().spalte;
      if (nimm("[")) {
        // a[i, j] is a[i][j]
        do {
          k = std::make_unique<Index>(sp, std::move(k), ausdruck());
        } while (nimm(","));
        erwarte("]");
      } else if (ist(":")) {
        ++pos_;
        if (aktuell().art != TokenArt::Name) fehler("Elementname erwartet nach ':'");
        k = std::make_unique<Element>(sp, std::move(k), aktuell().text);
        ++pos_;
      } else {
        return k;
      }
    }
  }

  // Field name after "->".
  std::string feldname() {
    // Consumes the "->" itself, so callers only test for it with ist.
    erwarte("->");
    if (aktuell().art != TokenArt::Name) fehler("Feldname erwartet nach '->'");
    return t_[pos_++].text;
  }

  KnotenPtr grundform() {
    const Token& t = aktuell();
    const int sp = t.spalte;
    switch (t.art) {
      case TokenArt::Zahl: {
        // A number followed by "->" names a work area by number: "1->NAME" becomes a Feld with
        // alias text "1".
        ++pos_;
        if (ist("->")) return std::make_unique<Feld>(sp, t.text, nullptr, feldname());
        const auto punkt = t.text.find('.');
        // The decimals are the digits written after the point: "12.50" has the point at 2 and size
        // 5, so 5 - 2 - 1 = 2; "12" has no point and gets 0.
        const int dez =
            punkt == std::string::npos ? 0 : static_cast<int>(t.text.size() - punkt - 1);
        return std::make_unique<Literal>(
            sp, rt::Value::berechnet(std::strtod(t.text.c_str(), nullptr), dez));
      }
      case TokenArt::Text:
        ++pos_;
        return std::make_unique<Literal>(sp, rt::Value(t.text));
      case TokenArt::Logisch:
        ++pos_;
        // Only the text "T" gives true.
        return std::make_unique<Literal>(sp, rt::Value(t.text == "T"));
      case TokenArt::Name:
        return name();
      case TokenArt::Ende:
        // fehler does not return, so this case cannot fall through to the symbol handling below.
        fehler(plat::text::cp850("Ausdruck unvollständig"));
      case TokenArt::Symbol:
        break;
    }
    // A bracketed list "(a, b)" becomes a Folge, while a single expression is returned unwrapped,
    // so "(x)" adds no node. Only a single bracketed expression may precede "->", where it
    // supplies the work area.
    if (ist("(")) {
      ++pos_;
      std::vector<KnotenPtr> e;
      do {
        e.push_back(ausdruck());
      } while (nimm(","));
      erwarte(")");
      if (ist("->")) {
        if (e.size() != 1) fehler("Arbeitsbereich erwartet vor '->'");
        return std::make_unique<Feld>(sp, "", std::move(e.front()), feldname());
      }
      if (e.size() == 1) return std::move(e.front());
      return std::make_unique<Folge>(sp, std::move(e));
    }
    if (ist("{")) return geschweift();
    // "&name" becomes a Makro node; only a name may follow the "&".
    if (nimm("&")) {
      if (aktuell().art != TokenArt::Name) fehler("Variablenname erwartet nach '&'");
      return std::make_unique<Makro>(sp, t_[pos_++].text);
    }
    // Reached for symbols that begin no primary, such as ")" or "*".
    fehler("unerwartetes " + beschreibe(t));
  }

  // g is the upper-cased spelling, used only to recognise keywords; the nodes keep the text as
  // written.
  KnotenPtr name() {
    const Token& t = aktuell();
    const int sp = t.spalte;
    const std::string g = rt::gross(t.text);
    ++pos_;
    if (ist("->")) {
      // "M->x" and "MEMVAR->x" name a memory variable; the "->" is skipped by hand here because
      // feldname would produce a field.
      if (g == "M" || g == "MEMVAR") {
        ++pos_;
        if (aktuell().art != TokenArt::Name) fehler("Variablenname erwartet nach '->'");
        return std::make_unique<Speichervariable>(sp, t_[pos_++].text);
      }
      // "FIELD->x" and "_FIELD->x" give a field with an empty alias; any other "ALIAS->x" gives a
      // field under that alias.
      if (g == "FIELD" || g == "_FIELD") return std::make_unique<Feld>(sp, "", nullptr, feldname());
      return std::make_unique<Feld>(sp, t.text, nullptr, feldname());
    }
    if (ist("(")) return aufruf(t.text, g, sp);
    if (g == "NIL") return std::make_unique<Literal>(sp, rt::Value());
    return std::make_unique<Name>(sp, t.text);
  }

  // Each argument slot becomes one Arg, a left-out slot with a null expression: "f(a,,b)" has
  // three args with an empty middle, "f()" has none. "@name" passes a bare name by reference.
  KnotenPtr aufruf(const std::string& name, const std::string& g, int sp) {
    erwarte("(");
    std::vector<Aufruf::Arg> args;
    if (!nimm(")")) {
      for (;;) {
        Aufruf::Arg a;
        if (ist(",") || ist(")")) {
          // left out
        } else if (nimm("@")) {
          if (aktuell().art != TokenArt::Name) fehler("Variablenname erwartet nach '@'");
          a.ausdruck = std::make_unique<Name>(aktuell().spalte, aktuell().text);
          a.referenz = true;
          ++pos_;
        } else {
          a.ausdruck = ausdruck();
        }
        args.push_back(std::move(a));
        if (nimm(")")) break;
        if (!nimm(",")) fehler("',' oder ')' erwartet statt " + beschreibe(aktuell()));
      }
    }
    // IIF and IF become a Wenn node: two or three arguments, the first present and not by
    // reference, and a null else branch when the third is missing. The error carries the call's
    // column, so it is thrown directly rather than through fehler.
    if (g == "IIF" || g == "IF") {
      if (args.size() < 2 || args.size() > 3 || !args[0].ausdruck || args[0].referenz)
        throw SyntaxFehler{sp, name + " braucht Bedingung und zwei Werte"};
      KnotenPtr sonst = args.size() == 3 ? std::move(args[2].ausdruck) : nullptr;
      return std::make_unique<Wenn>(sp, std::move(args[0].ausdruck), std::move(args[1].ausdruck),
                                    std::move(sonst));
    }
    return std::make_unique<Aufruf>(sp, name, std::move(args));
  }

  // "{a, b}" or "{|a, b| x, y}"
  KnotenPtr geschweift() {
    const int sp = aktuell().spalte;
    erwarte("{");
    if (nimm("|")) {
      auto rumpf = std::make_shared<BlockRumpf>();
      if (!nimm("|")) {
        for (;;) {
          if (aktuell().art != TokenArt::Name) fehler("Parametername erwartet");
          rumpf->parameter.push_back(t_[pos_++].text);
          if (nimm("|")) break;
          erwarte(",");
        }
      }
      if (!ist("}")) {  // "{||}" gives NIL
        do {
          rumpf->ausdruecke.push_back(ausdruck());
        } while (nimm(","));
      }
      // The block's source runs from "{" to "}" inclusive, with columns taken as 1-based positions
      // in quelle_: "{|x| x}" at column 1 ends at column 7, giving substr(0, 7). The text is
      // copied, so the tree keeps no view into the caller's string.
      const int ende = aktuell().spalte;
      erwarte("}");
      rumpf->quelle = std::string(quelle_.substr(static_cast<std::size_t>(sp - 1),
                                                 static_cast<std::size_t>(ende - sp + 1)));
      return std::make_unique<BlockLiteral>(sp, std::move(rumpf));
    }
    std::vector<KnotenPtr> e;
    if (!nimm("}")) {
      for (;;) {
        // Empty slots hold null: "{1,,3}" has a null middle element and "{,}" has two nulls, while
        // "{}" is an empty list.
        e.push_back(ist(",") || ist("}") ? nullptr : ausdruck());
        if (nimm("}")) break;
        erwarte(",");
      }
    }
    return std::make_unique<ListenLiteral>(sp, std::move(e));
  }

  // Only a view; the text behind it must outlive the parser, as it does inside parse().
  std::string_view quelle_;
  std::vector<Token> t_;
  std::size_t pos_ = 0;
  // tiefe_ counts open sub-expressions, signs and negations; kette_ counts the links of all
  // operator chains still being parsed.
  int tiefe_ = 0;
  int kette_ = 0;
};

}  // namespace

// Tokenizes and parses in a single pass; a SyntaxFehler propagates to the caller.
KnotenPtr parse(std::string_view text) {
  Parser p(text, zerlege(text));
  return p.ganz();
}

}  // namespace plat::expr
