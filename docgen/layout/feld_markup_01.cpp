// The field markup of the older layout (variant 01): widths from the mean
// character width, no centred form, no filling modes, and values without a
// position appended to the last field's text.
#include "docgen/layout/markup_hilfen.h"
#include "docgen/placeholders/texthilfen.h"

namespace docgen::layout {
namespace {

using B = Behaelter;

// The width of a text at the mean character width, in centimetres (one blank
// added).
double mittlere_breite(const Lauf& lauf, std::string_view v) {
  return static_cast<double>(v.size() + 1) * lauf.schrift.zeichen_mm / 10;
}

void anhaengen(Lauf& lauf, const std::string& v) {
  Behaelter& b = lauf.behaelter;
  const std::size_t div = b.letzte(B::kDivEnde);
  const std::size_t eingabe = b.letzte(B::kEingabeEnde);
  const std::size_t textbereich = b.letzte(B::kTextbereichDivEnde);
  const bool komma = v.front() == ',';
  if (div > eingabe + 5 && div > textbereich + 12) {
    // A text division grows to the right; its left edge stays.
    const double w = mittlere_breite(lauf, v);
    ersetze_zwischen(b, B::kBreite, B::kSemikolonHoehe,
                     [&](std::string_view alt) { return zahl(val(alt) + w) + "cm"; });
    b.einfuegen(b.letzte(B::kDivEnde) - 1, (komma ? "" : " ") + v);
    return;
  }
  // The value of an input box or the content of a text area grows.
  const std::string neu = komma ? attribut(v) + " " : " " + attribut(v);
  if (eingabe > textbereich)
    b.einfuegen(eingabe - 1, neu);
  else if (textbereich > 0)
    b.einfuegen(textbereich - 1, komma ? v + " " : " " + v);
}

void text_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld) {
  std::string v = feld.inhalt;
  std::string left = w.left_cm;
  std::string ausrichtung;
  const bool rechts = !v.empty() && v.front() == '>';
  if (rechts) v.erase(0, 1);
  const std::string box = zahl(mittlere_breite(lauf, v)) + "cm";
  if (rechts) {
    // The position is the right edge.
    left = zahl(val(w.left_cm) - val(box)) + "cm";
    ausrichtung = "text-align:right;";
  }
  const std::string font = rechts ? "Courier-Bold" : lauf.schrift.font;
  lauf.behaelter.anfuegen("<div style=\"position:absolute;top:" + w.top_cm + ";left:" + left +
                          ";width:" + box + ";height:" + lauf.schrift.zeile_cm +
                          ";background-color:rgba(255,255,255,0.01);border:none;" + ausrichtung +
                          "font:" + w.etf_size + " " + font + " ! important;\" >" + v + "</div>");
}

void eingabe_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld) {
  const Schriftlage& s = lauf.schrift;
  std::string v = feld.inhalt;
  const bool rechts = !v.empty() && v.front() == '>';
  if (rechts) {
    v.erase(0, 1);
    // The position is the right edge of the box.
    const std::string left = zahl(val(w.left_cm) - val(feld.eingabe_cm)) + "cm";
    lauf.behaelter.anfuegen("<div style=\"position:absolute;text-align:right;top:" + w.top_cm +
                            ";left:" + left + ";width:" + feld.eingabe_cm + ";height:" +
                            s.zeile_cm + ";background-color:rgba(255,255,255,0.01);\" >");
  } else {
    lauf.behaelter.anfuegen("<div style=\"position:absolute;top:" + w.top_cm + ";left:" +
                            w.left_cm + ";width:" + feld.eingabe_cm + ";height:" + s.zeile_cm +
                            ";padding-bottom:0px;background-color:rgba(255,255,255,0.01);\">");
  }
  if (kaestchen_anfuegen(lauf, w, v, false)) return;

  std::string font = s.font;
  const std::string ausrichtung = rechts ? "text-align:right;" : "";
  if (rechts) {
    font = "Courier";
    v = links_auffuellen(v, blanks_fuer(val(feld.eingabe_cm), w.etf_size));
  }
  lauf.behaelter.anfuegen(
      "<INPUT TYPE=TEXT NAME=\"TextfeldX\" STYLE=\"position:absolute;width:" + feld.eingabe_cm +
      ";height:" + w.inp_zeile_cm +
      " !important;border-color:rgba(255,255,255,0.01);background-color:rgba(255,255,255,0.71);"
      "font-size: " +
      w.etf_size + ";font-family:" + font + ";" + ausrichtung + "\" value=\"" + attribut(v) +
      "\" /></div>");
}

}  // namespace

void feld_anfuegen_01(Lauf& lauf, const Feld& feld) {
  if (feld.position.size() < 2) return;
  const Feldwerte w = feldwerte(lauf, feld);
  const std::string& v = feld.inhalt;
  if (w.x == 0 && (w.y == 0 || w.y == lauf.vorige_oben) && !v.empty()) {
    anhaengen(lauf, v);
    return;
  }
  if (feld.position.size() != 2) return;

  if (v == "SENDEN")
    schaltflaeche_anfuegen(lauf, w, feld);
  else if (val(feld.eingabe_cm) == 0)
    text_anfuegen(lauf, w, feld);
  else if (val(feld.texthoehe_cm) > 0)
    textbereich_anfuegen(lauf, w, feld);
  else
    eingabe_anfuegen(lauf, w, feld);
  lauf.vorige_oben = w.y;
}

}  // namespace docgen::layout
