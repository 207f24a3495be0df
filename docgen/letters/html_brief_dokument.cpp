// The markup of the HTML letter.
#include "docgen/letters/html_brief.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/runtime/variablen.h"
#include "platform/text/ersetzen.h"

namespace docgen {
namespace {

constexpr const char* kZeile = "\r\n";

}  // namespace

std::string brief_dokument(const BriefSeite& s) {
  const bool png = s.png;
  std::string d;
  d.reserve(s.text.size() + 2048);
  auto zeile = [&](int tabs, const std::string& inhalt) {
    d.append(static_cast<std::size_t>(tabs), '\t').append(inhalt).append(kZeile);
  };
  zeile(0, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
  zeile(0, "<HTML>");
  zeile(0, "<HEAD>");
  zeile(1, "<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1252\">");
  zeile(1, "<TITLE>" + s.titel + "</TITLE>");
  zeile(1, s.kurz ? "<META NAME=\"GENERATOR\" CONTENT=\"ZELD.EXE\">"
                  : "<META NAME=\"GENERATOR\" CONTENT=\"VOZU.EXE\">");
  zeile(1, "<META NAME=\"CHANGEDBY\" CONTENT=\"" + plat::rt::variablen_text("cBuero") + "\">");
  zeile(1, "<STYLE TYPE=\"text/css\">");
  zeile(1, "<!--");
  zeile(2, "@page { size: 21cm 29.7cm; margin:  " + s.raender + "; }");
  zeile(2, "P { margin-bottom: 0.21cm }");
  zeile(2, "P#cour { font-family: " + s.schrift + "; }");
  if (!s.kurz)
    zeile(2, "PRE { font-family: " + s.schrift + "; font-size: " + s.groesse +
                 "; line-height: " + s.zeilenhoehe + "cm; }");
  zeile(1, "-->");
  zeile(1, "</STYLE>");
  zeile(0, "</HEAD>");
  if (s.kurz) {
    if (png)
      zeile(0, "<BODY LANG=\"de-DE\" BACKGROUND=\"" + s.bild +
                   "\" DIR=\"LTR\" STYLE=\"background: url(" + s.bild +
                   ") no-repeat middle center scroll\">");
    else
      zeile(0, "<BODY LANG=\"de-DE\">");
    d += "<PRE STYLE=\"margin-top:0;margin-bottom:0\">";
  } else if (png) {
    zeile(0, "<BODY LANG=\"de-DE\" STYLE=\"background: url(" + s.bild +
                 ") no-repeat middle center scroll\">");
    zeile(0, "<PRE STYLE=\"margin-top:0;margin-bottom:0cm\">");
    d += "<FONT style=\" font-family: " + s.schrift + "; font-size: " + s.groesse +
         "; line-height: " + s.zeilenhoehe + "cm; \">";
  } else {
    zeile(0, "<BODY LANG=\"de-DE\">");
    d += "<PRE>";
  }
  d += s.text;
  d += "</FONT></PRE></BODY></HTML>";
  // In the preformatted block the seven characters of "<B>" and "</B>" take no
  // room; seven blanks after the closing tag keep the columns after a bold
  // passage where they were written.
  return plat::text::alle_ersetzt(d, "</B>", "</B>       ");
}

}  // namespace docgen
