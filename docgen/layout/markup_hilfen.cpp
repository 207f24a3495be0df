/*
 * Implements the helpers both variants' field markup builds on: number texts, font state,
 * per-field geometry, attribute escaping, blank padding, and the submit, text-area and check-box
 * markup. feldwerte turns a field's position and the run's font state into the CSS texts the
 * appenders splice in, reading the `punkt` that berechne derives from `fsize`. The appenders only
 * add text to the run's container; kaestchen_anfuegen closes a division its caller must already
 * have opened.
 */
#include "docgen/layout/markup_hilfen.h"

#include <algorithm>
#include <cmath>

#include "docgen/layout/dokumentparameter.h"
#include "docgen/layout/masse.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/runtime/value.h"
#include "platform/text/zahl.h"

namespace docgen::layout {

std::string zahl(double n) { return std::string(ltrim(plat::rt::zahl_text(plat::rt::Value(n)))); }

std::string breit(double n, int breite, int dezimalen) {
  const std::string s = plat::text::str(n, breite, dezimalen);
  // A '*' in the fixed-width text marks a number that overflowed `breite`; the number is then
  // written without a width instead.
  if (s.find('*') != std::string::npos) return plat::text::zahl_ohne_breite(n, dezimalen);
  return std::string(ltrim(s));
}

void berechne(Schriftlage& s) {
  // val reads the leading number, so "8pt" gives a punkt of 8.
  s.punkt = val(s.fsize);
  s.zeile_mm = zeilenhoehe_mm(s.zeile_cm, s.fsize);
}

Ausfuellung ausfuellung(std::string_view cAusfuell) {
  if (cAusfuell == "PDF") return Ausfuellung::kPdf;
  if (cAusfuell == "HTML") return Ausfuellung::kHtml;
  return Ausfuellung::kAndere;
}

std::string html_schriftgroesse(double punkt) {
  // The size is cut, not rounded: 12.9 counts as 12 and gives "3"; sizes 0 to 6 map to one more,
  // so 6 gives "7".
  const double p = std::trunc(punkt);
  if (p < 0) return "1";
  if (p <= 6) return std::to_string(static_cast<int>(p) + 1);
  if (p <= 8) return "1";
  if (p <= 10) return "2";
  if (p <= 12) return "3";
  if (p <= 15) return "4";
  if (p <= 19) return "5";
  if (p <= 27) return "6";
  return "7";  // 28 to 36, and larger sizes too
}

Feldwerte feldwerte(const Lauf& lauf, const Feld& feld) {
  Feldwerte w;
  if (feld.position.size() >= 1) w.x = feld.position[0];
  if (feld.position.size() >= 2) w.y = feld.position[1];
  const Schriftlage& s = lauf.schrift;
  w.etf_size = zahl(s.punkt - 2) + "pt";
  w.inp_zeile_cm = breit(s.punkt * kMmProPunkt * 0.12, 5, 3) + "cm";
  // Centimetres times 100 are tenths of a millimetre; the top moves down by the line height less
  // the box height, so the box's lower edge sits on the line's lower edge: y 1200, a 0.5cm line
  // and a 0.4cm box give 1210, top 12.1 cm.
  const double h_diff = (val(s.zeile_cm) - val(w.inp_zeile_cm)) * 100;
  w.top_cm = zahl((w.y + h_diff) / 100) + "cm";
  w.left_cm = zahl(w.x / 100) + "cm";
  return w;
}

std::string attribut(std::string_view v) {
  // Without a double quote the text comes back as it is; only '"' is replaced, so a"b becomes
  // a&quot;b.
  if (v.find('"') == std::string_view::npos) return std::string(v);
  std::string r;
  for (const char c : v) {
    if (c == '"')
      r += "&quot;";
    else
      r += c;
  }
  return r;
}

std::string links_auffuellen(std::string_view s, std::size_t n) {
  if (s.size() >= n) return std::string(s);
  return std::string(n - s.size(), ' ') + std::string(s);
}

std::string mittig_auffuellen(std::string_view s, std::size_t n) {
  if (s.size() >= n) return std::string(s);
  // The odd blank goes right: "ab" padded to 5 gets one blank on the left and two on the right.
  const std::size_t links = (n - s.size()) / 2;
  return std::string(links, ' ') + std::string(s) + std::string(n - s.size() - links, ' ');
}

std::size_t blanks_fuer(double breite_cm, const std::string& etf_size) {
  const double blank_mm = FontBreite("Courier", etf_size);
  // The negated test also turns a NaN width into no padding.
  if (!(blank_mm > 0)) return 0;
  // Centimetres to millimetres, divided by one blank's width, plus one, cut: 2.5 cm with a 1.7 mm
  // blank gives 25/1.7 + 1 = 15.7, so 15.
  const double n = std::trunc(breite_cm * 10 / blank_mm + 1);
  // No box is wider than a few thousand blanks; a wild width pads no further.
  return n > 0 ? static_cast<std::size_t>(std::min(n, 10000.0)) : 0;
}

void schaltflaeche_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld) {
  lauf.behaelter.anfuegen("<div style=\"position:absolute;top:" + w.top_cm + ";left:" + w.left_cm +
                          ";width:" + feld.eingabe_cm + ";height:" + lauf.schrift.zeile_cm +
                          ";\"><INPUT TYPE=\"SUBMIT\" VALUE=\"SENDEN\" STYLE=\"width:3cm;height:" +
                          w.inp_zeile_cm + ";\" /></div>");
}

void textbereich_anfuegen(Lauf& lauf, const Feldwerte& w, const Feld& feld) {
  const Schriftlage& s = lauf.schrift;
  // The area's lower edge stands on the writing line's lower edge.
  const std::string top = zahl(w.y / 100 + val(s.zeile_cm) - val(feld.texthoehe_cm)) + "cm";
  lauf.behaelter.anfuegen(
      "<div style=\"position:absolute;top:" + top + ";left:" + w.left_cm +
      ";width:" + feld.eingabe_cm + ";height:" + feld.texthoehe_cm +
      ";\"><TEXTAREA TYPE=TEXT NAME=\"Textfeld1\" STYLE=\"font-size: " + w.etf_size +
      ";font-family:" + s.font + "; width:" + feld.eingabe_cm + ";height:" + feld.texthoehe_cm +
      " !important;overflow:hidden;\">" + feld.inhalt + "</textarea></div>");
}

bool kaestchen_anfuegen(Lauf& lauf, const Feldwerte& w, std::string_view v,
                        bool radio_als_kaestchen) {
  if (v.empty()) return false;
  const char erstes = v.front();
  const char letztes = v.back();
  // The last letter sets the state: "CX" is a checked box, "Rgruppex" an unchecked radio named
  // "Rgruppe", so radio texts differing only in that letter share a group.
  if (letztes != 'X' && letztes != 'x') return false;
  const bool kaestchen = erstes == 'C' || erstes == 'c';
  const bool radio = erstes == 'R' || erstes == 'r';
  if (!kaestchen && !radio) return false;

  const Schriftlage& s = lauf.schrift;
  const std::string marke = letztes == 'X' ? "checked=\"checked\"" : "";
  const std::string stil = "font-size: " + w.etf_size + ";font-family:" + s.font +
                           "; width:" + s.zeile_cm + ";height:" + s.zeile_cm + " !important;";
  if (kaestchen) {
    lauf.behaelter.anfuegen("<INPUT TYPE=CHECKBOX NAME=\"CHECKBOX1\" STYLE=\"" + stil +
                            "\" value=\"" + attribut(v) + "\" " + marke + " /></div>");
  } else {
    lauf.behaelter.anfuegen("<INPUT TYPE=RADIO NAME=\"" + attribut(v.substr(0, v.size() - 1)) +
                            "\" STYLE=\"" + (radio_als_kaestchen ? "appearance:checkbox;" : "") +
                            stil + "\" value=\"" + attribut(v) + "\" " + marke + " /></div>");
  }
  return true;
}

}  // namespace docgen::layout
