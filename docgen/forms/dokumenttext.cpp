/*
 * Assembles a form document's HTML text. dokumenttext tests the body once for "<INPUT", then picks
 * a skeleton: the Temp skeleton by form name, the text skeleton without inputs, else a fill-in
 * skeleton by variant. It appends the body unchanged and then a closing that depends on the same
 * input test and on whether "<FORM" appears. The private builders share head pieces: kopfzeilen
 * feeds alter_kopf and ausfuell_kopf, and seitenregel gives each skeleton its page rule. Both
 * heads leave the style block open, so each skeleton adds its own rules and closes it.
 */
#include "docgen/forms/dokumenttext.h"

#include "docgen/forms/form_werte.h"
#include "docgen/placeholders/texthilfen.h"

namespace docgen::forms {
namespace {

// The html line that callers pass to ausfuell_kopf carries no line end, so this one is appended
// after it.
constexpr const char* kNl = "\r\n";

// Lines 1 to 7 that all skeletons share from the third line on.
std::string kopfzeilen(const SkelettWerte& w) {
  std::string t;
  t += "<HEAD>\r\n";
  t += "\t<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1252\">\r\n";
  t += "\t<TITLE>" + w.formname + "</TITLE>\r\n";
  t += "\t<META NAME=\"GENERATOR\" CONTENT=\"VOZU.EXE\">\r\n";
  t += "\t<META NAME=\"CHANGEDBY\" CONTENT=\"" + w.buero + "\">\r\n";
  return t;
}

// The older HTML 4.0 head for the Temp and text skeletons. It ends inside the open style block, so
// callers must add "\t</STYLE>" themselves.
std::string alter_kopf(const SkelettWerte& w) {
  return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML>\r\n" +
         kopfzeilen(w) + "\t<STYLE TYPE=\"text/css\">\r\n";
}

// Width and height come separately so that text_skelett can fix A4 (21cm 29.7cm) while the others
// use w.breite and w.hoehe. The two spaces after "margin:" are compared literally by the tests.
std::string seitenregel(const std::string& breite, const std::string& hoehe,
                        const SkelettWerte& w) {
  return "\t\t@page { size: " + breite + " " + hoehe + "; margin:  " + w.cFormSeite + "; }\r\n";
}

// Its rules sit inside "<!-- -->". A PNG is given both as a BACKGROUND attribute and as a CSS
// background. The PRE is left open without a line end, so the body starts right after it.
std::string temp_skelett(const SkelettWerte& w) {
  std::string t = alter_kopf(w);
  t += "\t<!--\r\n";
  t += seitenregel(w.breite, w.hoehe, w);
  t += "\t\tP { margin-bottom: 0.21cm }\r\n";
  t += "\t\tP#cour { font-family: " + w.cFont + "; }\r\n";
  t += "\t-->\r\n";
  t += "\t</STYLE>\r\n";
  t += "</HEAD>\r\n";
  if (ist_png(w.bildpfad)) {
    t += "<BODY LANG=\"de-DE\" BACKGROUND=\"" + w.bildpfad +
         "\" DIR=\"LTR\" STYLE=\"background: url(" + w.bildpfad +
         ") no-repeat middle center scroll\">\r\n";
  } else {
    t += "<BODY LANG=\"de-DE\">\r\n";
  }
  t += "<PRE STYLE=\"margin-top:0;margin-bottom:0\">";
  return t;
}

std::string text_skelett(const SkelettWerte& w) {
  // zeile_mm is in millimetres, so dividing by 10 gives centimetres: 4.9 gives "0.49cm".
  const std::string zeile = cm_text(w.zeile_mm / 10) + "cm";
  std::string t = alter_kopf(w);
  t += seitenregel("21cm", "29.7cm", w);
  t += "\t\tP { margin-bottom: 0.21cm }\r\n";
  t += "\t\tP#cour { font-family: " + w.cFont + "; }\r\n";
  t += "\t\tPRE { font-family: " + w.cFont + "; font-size: " + w.cFSize +
       "; line-height: " + zeile + "; }\r\n";
  t += "\t</STYLE>\r\n";
  t += "</HEAD>\r\n";
  // With a PNG, a FONT element repeating the font settings is opened inside the PRE. Without one,
  // only a bare PRE follows the body tag.
  if (ist_png(w.bildpfad)) {
    t += "<BODY LANG=\"de-DE\" STYLE=\"background: url(" + w.bildpfad +
         ") no-repeat middle center scroll\">\r\n";
    t += "<PRE STYLE=\"margin-top:0;margin-bottom:0cm\">\r\n";
    t += "<FONT style=\" font-family: " + w.cFont + "; font-size: " + w.cFSize +
         "; line-height: " + zeile + "; \">\r\n";
  } else {
    t += "<BODY LANG=\"de-DE\">\r\n";
    t += "<PRE>";
  }
  return t;
}

// Body, preformatted block, form, first page frame and page image, as both
// fill-in skeletons write them for a PNG page image.
std::string seite_eins(const SkelettWerte& w, bool png) {
  std::string t;
  t += "<BODY LANG=\"de-DE\" STYLE=\"min-width:" + w.breite + ";min-height:" + w.hoehe +
       ";border:none;padding:0px;margin:0px;\">\r\n";
  t += "<PRE STYLE=\"margin:0px;padding:0px;border:none;font-family:" + w.cFont +
       ";font-size:" + w.cFSize + ";line-height:" + w.cZeileCM + ";\">\r\n";
  // Only a PNG page gets the mailto action. ausfuell_skelett passes the real PNG test, so a JPG
  // page still gets a form and frame, but no action and no image.
  if (png) {
    t += "<FORM NAME=\"Formular\" action=\"mailto:" + w.cMail_Adr + "?subject=" + w.cMail_Betr +
         "\">";
  } else {
    t += "<FORM NAME=\"Formular\">";
  }
  t += "<DIV id=\"Rahmen1\" STYLE=\"position:relative;width:" + w.breite + ";height:" + w.hoehe +
       ";margin:0px;padding:0px;border:none;background-color:transparent;\">";
  if (png) {
    t += "<div style=\"position:absolute;top:0;left:0;width:" + w.breite + ";height:" + w.hoehe +
         ";margin:0px;padding:0px;border:none;background-color:transparent;\">";
    t += "<img src=\"" + w.bildpfad +
         "\" alt=\"Bild1\" style=\"position:absolute;margin:0px;padding:0px;border:none;width:" +
         w.breite + ";height:" + w.hoehe + ";\" title=\"Seite1\" /></div>";
  }
  return t;
}

// Unlike text_skelett, the line height here is cZeileCM as passed, not the value worked out from
// zeile_mm. The style block stays open for the caller.
std::string ausfuell_kopf(const SkelettWerte& w, const char* html_zeile) {
  std::string t = "<!DOCTYPE HTML>\r\n";
  t += html_zeile;
  t += kNl;
  t += kopfzeilen(w);
  t += "\t<META NAME=\"VIEWPORT\" CONTENT=\"width=device-width, initial-scale=1.0\">\r\n";
  t += "\t<STYLE TYPE=\"text/css\">\r\n";
  t += seitenregel(w.breite, w.hoehe, w);
  t += "\t\tP { line-height:100%;margin:0; }\r\n";
  t += "\t\tP#cour { font-family: " + w.cFont + "; }\r\n";
  t += "\t\tPRE { font-family: " + w.cFont + "; font-size: " + w.cFSize +
       "; line-height: " + w.cZeileCM + "; }\r\n";
  t += "\t\tDIV { position:absolute; }\r\n";
  t += "\t\tFORM { margin:0;padding:0;border:0px; }\r\n";
  return t;
}

// Adds the rules that make the Textdiv1 and Textfeld1 fields borderless and transparent, and that
// colour placeholders.
std::string ausfuell_skelett(const SkelettWerte& w) {
  std::string t = ausfuell_kopf(
      w, "<html lang=\"de-DE\" xml:lang=\"de-DE\" xmlns=\"http://www.w3.org/1999/xhtml\">");
  t += "\t\tDIV[NAME=\"Textdiv1\"] {border:none !important;background-color:transparent "
       "!important;}\r\n";
  t += "\t\tINPUT[NAME=\"Textfeld1\"] {border:none !important;background-color:transparent "
       "!important;}\r\n";
  t += "\t\t::placeholder {color:lightgreen;border:none;}\r\n";
  t += "\t</STYLE>\r\n";
  t += "</HEAD>\r\n";
  t += seite_eins(w, ist_png(w.bildpfad));
  return t;
}

// Variant 01 has neither the field rules nor the xml:lang html line. Without a PNG it writes a
// bare body and PRE, with no form or frame.
std::string ausfuell_skelett_01(const SkelettWerte& w) {
  std::string t = ausfuell_kopf(w, "<HTML LANG=\"de-DE\">");
  t += "\t</STYLE>\r\n";
  t += "</HEAD>\r\n";
  if (ist_png(w.bildpfad)) {
    t += seite_eins(w, true);
  } else {
    t += "<BODY LANG=\"de-DE\">\r\n<PRE>";
  }
  return t;
}

}  // namespace

bool hat_eingaben(std::string_view text) {
  // Upper-casing first lets "<input" count too. Any occurrence counts, wherever it stands in the
  // text.
  return gross850(text).find("<INPUT") != std::string::npos;
}

bool ist_png(std::string_view bildpfad) {
  // Paths shorter than four characters, the empty one included, are never PNG. "Seite1.png" ends
  // in ".png", which upper-cases to ".PNG".
  return bildpfad.size() >= 4 && gross850(bildpfad.substr(bildpfad.size() - 4)) == ".PNG";
}

std::string dokumenttext(FormVariante v, const SkelettWerte& w, std::string_view body) {
  std::string t;
  const bool eingaben = hat_eingaben(body);
  // The "Temp" test is case-sensitive and runs before the input test, so a Temp form with inputs
  // still gets the Temp skeleton.
  if (w.formname.find("Temp") != std::string::npos) {
    t = temp_skelett(w);
  } else if (!eingaben) {
    t = text_skelett(w);
  } else {
    t = v == FormVariante::Form1 ? ausfuell_skelett(w) : ausfuell_skelett_01(w);
  }
  t += body;
  if (!eingaben) {
    t += "</FONT></PRE></BODY></HTML>";
  } else if (v == FormVariante::Form01 || t.find("<FORM") != std::string::npos) {
    t += "</DIV></FORM></PRE></BODY></HTML>";
  } else {
    t += "</DIV>\r\n</PRE></BODY></HTML>";
  }
  return t;
}

}  // namespace docgen::forms
