#include "docgen/placeholders/zerlegung.h"

#include "docgen/placeholders/texthilfen.h"
#include "platform/runtime/variablen.h"
#include "platform/text/programmtext.h"

namespace docgen::placeholders {
namespace {

constexpr auto npos = std::string_view::npos;

bool enthaelt(std::string_view in, std::string_view was) { return in.find(was) != npos; }

// Characters from `p` up to (not including) `bis`; up to the end of the text
// when the terminator was not found, so that every placeholder is consumed.
std::size_t laenge_bis(std::string_view text, std::size_t p, std::size_t bis) {
  return bis == npos ? text.size() - p : bis - p;
}

// The compound form: the expression text still has its parentheses and holds
// "," or "{||" or "->" or ":". Strips the parentheses and a position suffix.
std::string zusammengesetzt(std::string_view e) {
  const long len = static_cast<long>(e.size());
  const bool block = enthaelt(e, "{||");
  const auto ohne_klammern = [&] { return std::string(e.substr(1, e.size() - 2)); };
  if (block && enthaelt(e, "})")) return ohne_klammern();
  if (!enthaelt(e, ",") || (block && at("}", e) > rat(",", e))) return ohne_klammern();
  if (enthaelt(e, "')") && at(")", e) > rat(",", e)) return ohne_klammern();
  if (enthaelt(e, "))") && static_cast<long>(at("))", e)) == len - 1) return ohne_klammern();

  // A position suffix follows the expression: find where it begins.
  long anf = 0;
  const long zu = static_cast<long>(at("}", e));
  if (block && zu < static_cast<long>(rat(",", e))) {
    const auto komma = e.find(',', static_cast<std::size_t>(zu));  // first "," after the "}"
    anf = static_cast<long>(komma) + 2;
  } else if (const long k = static_cast<long>(rat(")", e.substr(0, e.size() - 1))); k > 0) {
    anf = k + 2;
  } else {
    anf = static_cast<long>(at(",", e)) + 1;
  }
  return std::string(substr1(e, 2, anf - 3));
}

}  // namespace

Zerlegung zerlege(std::string_view text, std::size_t p, const Finder& finde) {
  Zerlegung z;
  const std::size_t klammer_blank = finde(") ", p);

  if (text.compare(p, 3, "$('") == 0) {
    // Quoted text: the expression runs to the first "') ", the replaced part to
    // the first ") " (the blank after it stays).
    const std::size_t q = finde("') ", p);
    if (q != npos) z.ausdruck = std::string(text.substr(p + 1, q + 1 - p));
    z.laenge = klammer_blank == npos ? text.size() - p : klammer_blank - p + 1;
  } else {
    if (klammer_blank != npos) z.ausdruck = std::string(text.substr(p + 1, klammer_blank - p));
    const std::size_t klammer_komma = finde("),", p);
    if (klammer_komma != npos && klammer_blank != npos && klammer_komma < klammer_blank) {
      // Followed by a comma: the comma stays in the text.
      z.ausdruck = std::string(text.substr(p + 1, klammer_komma - p));
      z.laenge = laenge_bis(text, p, finde(", ", p));
    } else {
      const std::string_view e = z.ausdruck;
      if (e.size() >= 5 &&
          (enthaelt(e, ",") || enthaelt(e, "{||") || enthaelt(e, "->") || enthaelt(e, ":"))) {
        z.ausdruck = zusammengesetzt(e);
        z.block = enthaelt(z.ausdruck, "{||");
      }
      z.laenge = laenge_bis(text, p, finde(" ", p));
    }
  }

  // Column mode: the blank that ends the placeholder is followed by a tab.
  const std::size_t blank = finde(" ", p);
  z.spalte = blank != npos && blank == finde(" \t", p);
  return z;
}

namespace {

bool leerraum(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first line break at or after `ab` outside quoted texts; the end of the
// text when there is none.
std::size_t zeilenende(std::string_view s, std::size_t ab) {
  char zitat = 0;
  for (std::size_t i = ab; i < s.size(); ++i) {
    const char c = s[i];
    if (zitat) {
      if (c == zitat) zitat = 0;
    } else if (c == '\'' || c == '"') {
      zitat = c;
    } else if (c == '\r' || c == '\n') {
      return i;
    }
  }
  return s.size();
}

// The index of the ")" that closes the "(" at `auf` (outside quoted texts),
// npos when it does not close within `s`.
std::size_t schliessende_klammer(std::string_view s, std::size_t auf) {
  int offen = 0;
  char zitat = 0;
  for (std::size_t i = auf; i < s.size(); ++i) {
    const char c = s[i];
    if (zitat) {
      if (c == zitat) zitat = 0;
    } else if (c == '\'' || c == '"') {
      zitat = c;
    } else if (c == '(') {
      ++offen;
    } else if (c == ')' && --offen == 0) {
      return i;
    }
  }
  return npos;
}

// The first "$(" after a blank, tab or line break in (p, bis): the next
// placeholder, which the one at `p` runs into. A "$(" inside a quoted text
// that closes before `bis` belongs to the expression; an unclosed quote hides
// nothing.
std::size_t naechster_platzhalter(std::string_view text, std::size_t p, std::size_t bis) {
  char zitat = 0;
  std::size_t im_zitat = npos;  // the first one inside the open quote
  for (std::size_t i = p + 2; i < bis; ++i) {
    const char c = text[i];
    if (c == '$' && i + 1 < bis && text[i + 1] == '(' && leerraum(text[i - 1])) {
      if (!zitat) return i;
      if (im_zitat == npos) im_zitat = i;
    } else if (zitat) {
      if (c == zitat) {
        zitat = 0;
        im_zitat = npos;
      }
    } else if (c == '\'' || c == '"') {
      zitat = c;
    }
  }
  return zitat && im_zitat != npos ? im_zitat : npos;
}

}  // namespace

std::optional<FehlendesEnde> fehlendes_ende(std::string_view text, std::size_t p,
                                            std::size_t ausdruck_bis, bool hat_ende,
                                            std::size_t ersetzt_bis) {
  if (text.compare(p, 2, "$(") != 0) return std::nullopt;  // a lone "$"
  ausdruck_bis = std::min(ausdruck_bis, text.size());
  const std::size_t naechster = naechster_platzhalter(text, p, ausdruck_bis);
  if (naechster == npos && hat_ende) return std::nullopt;
  const std::size_t grenze = naechster == npos ? ausdruck_bis : naechster;
  FehlendesEnde f;
  // The placeholder's own ")": where its parentheses close (outside quotes).
  if (const std::size_t zu = schliessende_klammer(text.substr(0, grenze), p + 1); zu != npos) {
    f.ende = zu + 1;
    f.grund = plat::text::cp850("Nach der schließenden Klammer \")\" fehlt das Leerzeichen.");
  } else {
    // It ends with its line at the latest: what follows is text of the template.
    f.ende = std::min(grenze, zeilenende(text, p));
    while (f.ende > p + 1 && leerraum(text[f.ende - 1])) --f.ende;
    f.grund = plat::text::cp850("Die schließende Klammer \")\" des Platzhalters fehlt.");
  }
  f.bis = ersetzt_bis;
  if (naechster != npos && naechster < ersetzt_bis) {
    f.bis = std::min(f.ende, ersetzt_bis);
    f.geschnitten = true;
  }
  return f;
}

Ersatz ersetze_platzhalter(std::string_view text, std::size_t p, const Finder& finde) {
  Zerlegung z = zerlege(text, p, finde);
  plat::rt::setze_variable("cVariable", z.ausdruck);
  Wert w = wert(z);
  Ersatz e;
  e.bis = p + z.laenge;
  e.analysiert = z.ausdruck;
  if (!w.fehler) {
    e.text = std::move(w.text);
    return e;
  }
  e.fehler = true;
  e.ausdruck = std::move(w.ausdruck);
  e.grund = std::move(w.grund);
  e.art = w.art;
  const std::size_t zu = finde(") ", p);
  if (auto f = fehlendes_ende(text, p, zu == npos ? text.size() : zu + 1, zu != npos, e.bis)) {
    if (f->geschnitten) e.ausdruck = std::string(text.substr(p + 1, f->bis - p - 1));
    e.grund = std::move(f->grund);
    e.art = Befundart::Ende;
    e.bis = f->bis;
  }
  return e;
}

}  // namespace docgen::placeholders
