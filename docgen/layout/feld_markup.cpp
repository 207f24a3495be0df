// The field markup of a positioned form.
#include <algorithm>

#include "docgen/layout/markup.h"
#include "docgen/layout/markup_hilfen.h"
#include "docgen/layout/masse.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/runtime/variablen.h"

namespace docgen::layout {
namespace {

using B = Behaelter;

using plat::rt::variable_als_text;

bool enthaelt(std::string_view s, std::string_view was) {
  return s.find(was) != std::string_view::npos;
}

// The container's last division is closed and neither an input's nor a text
// area's: a value without position continues its text.
bool text_zuletzt(const Behaelter& b) {
  const std::size_t div = b.letzte(B::kDivEnde);
  return div > b.letzte(B::kEingabeEnde) + 5 && div > b.letzte(B::kTextbereichDivEnde) + 12;
}

bool nach_div(const Behaelter& b, B::Marke m) { return b.letzte(m) > b.letzte(B::kDivAnfang); }

// Joins the value onto the text division written last: the division grows by
// the value's width (and one "W"); a centred one moves left by half of it, a
// right-aligned one by all of it, so that it keeps its centre or right edge.
void an_text_anhaengen(Lauf& lauf, const std::string& v) {
  Behaelter& b = lauf.behaelter;
  const double w = FontBreite(lauf.schrift.font, lauf.schrift.fsize, v + "W");
  if (nach_div(b, B::kZentriert) || nach_div(b, B::kRechts)) {
    ersetze_zwischen(b, B::kBreite, B::kSemikolonHoehe,
                     [&](std::string_view alt) { return zahl(val(alt) + w) + "cm"; });
    const double n = nach_div(b, B::kZentriert) ? 2 : 1;
    ersetze_zwischen(b, B::kLinks, B::kSemikolonBreite,
                     [&](std::string_view alt) { return zahl(val(alt) - w / n) + "cm"; });
  } else {
    ersetze_zwischen(b, B::kBreite, B::kSemikolonHoehe,
                     [&](std::string_view alt) { return breit(val(alt) + w, 5, 2) + "cm"; });
  }
  const std::string neu = (v.front() == ',' ? "" : " ") + v;
  const std::size_t font = b.letzte(B::kFontDivEnde);
  const std::size_t div = b.letzte(B::kDivEnde);
  if (font > 0 && font < div)
    b.einfuegen(font - 1, neu);
  else if (div > 0)
    b.einfuegen(div - 1, neu);
}

// Joins the value onto the input box or text area written last.
void an_eingabe_anhaengen(Lauf& lauf, const std::string& v) {
  Behaelter& b = lauf.behaelter;
  const bool komma = v.front() == ',';
  if (b.letzte(B::kEingabeEnde) > b.letzte(B::kTextbereichDivEnde)) {
    const std::string neu = attribut(v);
    ersetze_zwischen(b, B::kWert, B::kEingabeEnde, [&](std::string_view alt) {
      const std::string_view kern = alltrim(alt);
      std::string r = komma ? std::string(kern) + neu + " " : " " + std::string(kern) + " " + neu;
      // A centred or right-aligned box keeps its alignment in blanks.
      if (nach_div(b, B::kZentriert))
        r = mittig_auffuellen(r, alt.size());
      else if (nach_div(b, B::kRechts))
        r = links_auffuellen(r, alt.size());
      return r;
    });
    return;
  }
  // A text area: its content lies between the end of its opening tag and
  // "</textarea>".
  const std::size_t anfang = b.letzte(B::kTextbereichAnfang);
  const std::size_t ende = b.letzte(B::kTextbereichEnde);
  if (anfang == 0 || ende == 0) return;
  const std::size_t tag_ende = b.text().find('>', anfang - 1);
  if (tag_ende == std::string::npos || tag_ende + 1 > ende - 1) return;
  const std::size_t von = tag_ende + 1;
  const std::string_view kern = alltrim(std::string_view(b.text()).substr(von, ende - 1 - von));
  const std::string neu = komma ? std::string(kern) + v + " " : " " + std::string(kern) + " " + v;
  b.ersetzen(von, ende - 1 - von, neu);
}

// Text over the form (no box width, or the "HTML" filling mode).
void text_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld, bool html) {
  const Schriftlage& s = lauf.schrift;
  std::string v = feld.inhalt;
  const double breite = val(feld.eingabe_cm);
  std::string left = w.left_cm;
  std::string box;
  std::string ausrichtung;
  const char erstes = v.empty() ? '\0' : v.front();
  if (erstes == '>' || erstes == '^') {
    v.erase(0, 1);
    box = html && breite > 0 ? feld.eingabe_cm : zahl(FontBreite(s.font, s.fsize, v + "W")) + "cm";
    if (erstes == '>') {
      // The position is the right edge.
      left = zahl(val(w.left_cm) - val(box)) + "cm";
      ausrichtung = "text-align:right;";
    } else {
      left = zahl(val(w.left_cm) - val(box) / 2) + "cm";
      ausrichtung = "text-align:center;";
    }
  } else if (html && breite > 0) {
    box = feld.eingabe_cm;
  } else {
    const std::size_t blanks = std::max<std::size_t>(1, v.size() / 10);
    box = breit(FontBreite(s.font, s.fsize, v + std::string(blanks, ' ')), 5, 2) + "cm";
  }
  const std::string font =
      enthaelt(ausrichtung, "right") && lauf.ausfuellung == Ausfuellung::kPdf ? "Courier" : s.font;

  std::string m = "<div style=\"position:absolute;top:" + w.top_cm + ";left:" + left +
                  ";width:" + box + ";height:" + s.zeile_cm +
                  ";background-color:rgba(255,255,255,0.01);border:none;" + ausrichtung +
                  "font-size:" + w.etf_size + ";font-family:" + font + ";\" >";
  if (html) {
    // Check boxes and radio buttons become a plain "X" or a blank.
    if (v == "Cx") {
      v = " ";
    } else if (v == "CX") {
      v = "X";
    } else if (v.size() == 3 && v[0] == 'R' && (v[2] == 'x' || v[2] == 'X')) {
      v = v[2] == 'X' ? "X" : " ";
    }
    const std::string fs = variable_als_text("cFS", s.fsize);
    const std::string ff = variable_als_text("cFF", s.font);
    if (val(fs) < 8 && fs.size() == 1)
      m += "<font size=" + fs + " face=" + ff + ">" + v + "</font></div>";
    else
      m += "<font size=" + html_schriftgroesse(val(fs)) + " face=\"" + ff + "\">" + v +
           "</font></div>";
  } else {
    m += v + "</div>";
  }
  lauf.behaelter.anfuegen(m);
}

// An input box, check box or radio button.
void eingabe_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld) {
  const Schriftlage& s = lauf.schrift;
  std::string v = feld.inhalt;
  std::string ausrichtung;
  if (!v.empty() && v.front() == '>') {
    v.erase(0, 1);
    ausrichtung = "text-align:right;";
  } else if (!v.empty() && v.front() == '^') {
    v.erase(0, 1);
    ausrichtung = "text-align:center;padding:auto;";
  }
  const std::string lage = "position:absolute;top:" + w.top_cm + ";left:" + w.left_cm +
                           ";width:" + feld.eingabe_cm + ";height:" + s.zeile_cm + ";";
  if (!ausrichtung.empty())
    lauf.behaelter.anfuegen("<div style=\"" + lage + ausrichtung +
                            "background-color:rgba(255,255,255,0.01);\" >");
  else
    lauf.behaelter.anfuegen("<div name=\"Textdiv1\" style=\"" + lage +
                            "padding-bottom:0px;background-color:rgba(255,255,255,0.01);border:"
                            "none !important;\">");

  if (kaestchen_anfuegen(lauf, w, v, true)) return;

  std::string font = s.font;
  if (enthaelt(ausrichtung, "right") || enthaelt(ausrichtung, "center")) {
    // Courier's blanks align the value in the box.
    font = "Courier";
    const std::size_t n = blanks_fuer(val(feld.eingabe_cm), w.etf_size);
    v = enthaelt(ausrichtung, "right") ? links_auffuellen(v, n) : mittig_auffuellen(v, n);
  }
  lauf.behaelter.anfuegen(
      "<INPUT TYPE=TEXT NAME=\"Textfeld1\" STYLE=\"margin:0.01cm;padding:0.01cm;width:" +
      feld.eingabe_cm + ";height:" + w.inp_zeile_cm +
      " !important;border:none !important;font-size:" + w.etf_size + ";font-family:" + font + ";" +
      ausrichtung + "\" value=\"" + attribut(v) + "\" /></div>");
}

}  // namespace

void feld_anfuegen(Lauf& lauf, const Feld& feld) {
  if (lauf.variante == Variante::k01) {
    feld_anfuegen_01(lauf, feld);
    return;
  }
  // A list of one number has no top: no field.
  if (feld.position.size() < 2) return;
  const Feldwerte w = feldwerte(lauf, feld);
  const std::string& v = feld.inhalt;
  const bool ohne_lage = w.x == 0 && (w.y == 0 || w.y == lauf.vorige_oben);

  if (ohne_lage && !v.empty()) {
    if (text_zuletzt(lauf.behaelter))
      an_text_anhaengen(lauf, v);
    else
      an_eingabe_anhaengen(lauf, v);
    return;
  }
  if (feld.position.size() != 2) return;

  const bool html = lauf.ausfuellung == Ausfuellung::kHtml;
  if (v == "SENDEN")
    schaltflaeche_anfuegen(lauf, w, feld);
  else if (val(feld.eingabe_cm) == 0 || html)
    text_anfuegen(lauf, w, feld, html);
  else if (val(feld.texthoehe_cm) > 0)
    textbereich_anfuegen(lauf, w, feld);
  else
    eingabe_anfuegen(lauf, w, feld);
  lauf.vorige_oben = w.y;
}

}  // namespace docgen::layout
