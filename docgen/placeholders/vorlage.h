// A template being filled, for the reports of its faulty placeholders: its
// name as the office knows it ("C:\Demo\Daten\F\Brief.txt") and its text, so
// that each finding is placed by line and column, and the findings of the
// run. The drivers hand one to the replacement or the layout of the template
// they fill; the template check collects its findings with one.
//
//   placeholders::Vorlage v("C:\\Daten\\F\\Brief.txt", inhalt);
//   const std::string text = placeholders::ersetze(inhalt, &v);
//   for (const auto& b : v.befunde()) ... b.zeile, b.spalte, b.text ...
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expr/fehler.h"

namespace docgen::placeholders {

// What kind of fault a finding names, for the code that treats them apart
// (the template check names no names in a placeholder it could not read).
enum class Befundart {
  Sonstiges,   // anything else: a file, a font, a placeholder that runs away
  Ende,        // the placeholder's ")" or the blank after it is missing
  Syntax,      // its expression is no valid expression
  Name,        // a variable, field or function it names is not there
  Auswertung,  // finding its value failed
};

// The kind of finding for an error of an expression.
Befundart befundart(plat::expr::Ausdrucksfehler art);

// One finding: where (from 1) and what is wrong (program text).
struct Befund {
  std::size_t zeile = 0;
  std::size_t spalte = 0;
  std::string text;
  Befundart art = Befundart::Sonstiges;
};

class Vorlage {
 public:
  // `text` is the template as the scan gets it (program text).
  Vorlage(std::string name, std::string_view text);

  const std::string& name() const { return name_; }

  // "C:\Daten\F\Brief.txt, Zeile 3, Spalte 12": where index `stelle` of the
  // text stands.
  std::string ort(std::size_t stelle) const;

  // Records a finding at index `stelle` of the text.
  void befund(std::size_t stelle, std::string text, Befundart art = Befundart::Sonstiges);
  const std::vector<Befund>& befunde() const { return befunde_; }

  // Show each finding in a message box as it is made (the drivers), or only
  // record it (the check).
  bool meldungen = true;

  // The placeholder of the text being read (an index of the text), while the
  // scan reads one; npos between them. Whoever records what else the run
  // says (the check) places it there.
  std::size_t aktuell = std::string::npos;

  // Where placeholders that came out of case data were refused because they
  // would write (indexes of the text, as `aktuell`).
  std::vector<std::size_t> verweigert;

 private:
  std::string name_;
  std::string text_;
  std::vector<Befund> befunde_;
};

}  // namespace docgen::placeholders
