// Test helper: what a positioned form's definition text says of its fields,
// read from the position suffixes of its placeholders, to be compared with the
// widgets of the PDF that LibreOffice made of it.
//
//   const auto soll = bt::test::soll_aus(definition, {});
//   for (const std::string& fehler : bt::test::felder_abweichungen(soll, pdf)) ADD_FAILURE() <<
//   fehler;
#pragma once

#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "testing/pdf/pdf_pruefung.h"

namespace bt::test {

// What the definition text says of one field.
struct Soll {
  int seite;
  std::string art;  // "text", "textarea", "checkbox", "radio" or "ueber" (text over the form)
  std::string name;
  int x, y;
  std::string text;  // for text over the form
};

// The fields of a definition text, page by page, read from their position suffixes.
inline std::vector<Soll> soll_aus(const std::string& definition,
                                  const std::vector<std::pair<std::string, std::string>>& texte) {
  std::vector<Soll> r;
  int seite = 1;
  const std::regex platzhalter(R"(\$\((.*?)\) )");
  const std::regex zahlen(R"(^(.*?)((?:,\d+)+)$)");
  for (auto it = std::sregex_iterator(definition.begin(), definition.end(), platzhalter);
       it != std::sregex_iterator(); ++it) {
    std::string inhalt = (*it)[1];
    if (inhalt.find(".png'") != std::string::npos) {
      ++seite;
      continue;
    }
    std::smatch m;
    std::string ausdruck;
    std::vector<int> z;
    if (std::regex_match(inhalt, m, zahlen)) {
      ausdruck = m[1];
      std::string liste = m[2];
      for (std::size_t a = 1, e; a <= liste.size(); a = e + 1) {
        e = liste.find(',', a);
        if (e == std::string::npos) e = liste.size();
        z.push_back(std::stoi(liste.substr(a, e - a)));
      }
    }
    if (!ausdruck.empty() && ausdruck.find_first_not_of("0123456789") == std::string::npos) {
      // A number in place of the expression: an empty box (or text area) of that size.
      z.insert(z.begin(), std::stoi(ausdruck));
      ausdruck.clear();
    }
    Soll s{seite, "", "Textfeld1", z.size() >= 2 ? z[z.size() - 2] : 0, z.empty() ? 0 : z.back(),
           ""};
    if (z.size() == 2) {
      s.art = "ueber";
      for (const auto& [platz, text] : texte)
        if (platz == inhalt) s.text = text;
    } else if (z.size() == 4) {
      s.art = "textarea";
    } else if (ausdruck.find("'CX'") != std::string::npos ||
               ausdruck.find("'Cx'") != std::string::npos) {
      s.art = "checkbox";
      s.name = "CHECKBOX1";
    } else if (std::smatch r1; std::regex_search(ausdruck, r1, std::regex(R"('(R\w*)[xX]')"))) {
      s.art = "radio";
      s.name = r1[1];
    } else {
      s.art = "text";
    }
    r.push_back(s);
  }
  return r;
}

inline bool name_passt(const std::string& ist, const std::string& soll) {
  // LibreOffice numbers fields that share a name: "Textfeld1", "Textfeld1_2", ...
  if (ist == soll) return true;
  return ist.rfind(soll + "_", 0) == 0 &&
         ist.find_first_not_of("0123456789", soll.size() + 1) == std::string::npos;
}

// Whether a widget not `benutzt` yet is the field `f`: of its kind and name on
// its page, its left and lower edge within 1 mm of the definition's x and y.
// The first such widget is marked as used.
inline bool nimm_feld(const Soll& f, const PdfInhalt& pdf, std::vector<bool>& benutzt) {
  for (std::size_t i = 0; i < pdf.felder.size(); ++i) {
    const auto& p = pdf.felder[i];
    if (benutzt[i] || p.seite != f.seite || p.typ != f.art || !name_passt(p.name, f.name)) continue;
    if (std::abs(p.links - f.x / 10.0) > 1.0 || std::abs(p.unten - f.y / 10.0) > 1.0) continue;
    benutzt[i] = true;
    return true;
  }
  return false;
}

// Every field of `soll` but the texts over the form ("ueber") must be a
// widget of its kind and name on its page, its left and lower edge within
// 1 mm of the definition's x and y; every widget must be one of them. The
// differences, as messages; none when the PDF keeps the definition.
inline std::vector<std::string> felder_abweichungen(const std::vector<Soll>& soll,
                                                    const PdfInhalt& pdf) {
  std::vector<std::string> fehler;
  std::vector<bool> benutzt(pdf.felder.size());
  for (const Soll& f : soll) {
    if (f.art == "ueber") continue;
    const bool da = nimm_feld(f, pdf, benutzt);
    if (!da)
      fehler.push_back("page " + std::to_string(f.seite) + ", " + f.art + " at " +
                       std::to_string(f.x) + "," + std::to_string(f.y) + ": no widget named " +
                       f.name + " within 1 mm");
  }
  for (std::size_t i = 0; i < pdf.felder.size(); ++i)
    if (!benutzt[i])
      fehler.push_back("widget not in the definition: " + pdf.felder[i].typ + " " +
                       pdf.felder[i].name + " page " + std::to_string(pdf.felder[i].seite));
  return fehler;
}

}  // namespace bt::test
