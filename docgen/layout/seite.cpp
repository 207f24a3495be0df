// The markup of a new page: the current page frame closes, the next one opens
// with the page image in a layer of its own.
#include "docgen/layout/markup.h"
#include "docgen/layout/markup_hilfen.h"
#include "docgen/layout/masse.h"

namespace docgen::layout {

void seite_anfuegen(Lauf& lauf, std::string_view bild) {
  ++lauf.seiten;
  // Page 1 ("Rahmen1") is the form writer's; the first directive opens page 2.
  const std::string nummer = zahl(lauf.seiten + 1);
  std::string pfad = "F/" + std::string(bild);
  const Seitengroesse g = FormSize(pfad);
  pfad = "../../../../" + pfad;
  const std::string masse = "width:" + g.breite + ";height:" + g.hoehe + ";";

  // The markup stands inside the document's preformatted block, where every
  // line break is a line of text: only from the second directive on does one
  // follow "</DIV>", so that exactly one stands between two page frames and
  // no page gets pushed down or followed by a blank one.
  std::string m = lauf.seiten >= 2 ? "</DIV>\r\n" : "</DIV>";
  m += "<DIV id=\"Rahmen" + nummer + "\"style=\"position:relative;" + masse +
       "margin:0px;padding:0px;border:none;float:left;background-color:transparent;border:0;"
       "page-break-before:always;\">";
  m += "<div style=\"position:absolute;top:0;left:0;" + masse +
       "margin:0px;padding:0px;border:none;background-color:transparent;\">";
  m += "<img src=\"" + pfad + "\" alt=\"Bild" + nummer +
       "\" align=\"left\" style=\"position:absolute;margin:0px;padding:0px;border:none;" + masse +
       "\" title=\"Seite2ff\" />";
  m += "</div>";
  lauf.behaelter.anfuegen(m);
}

}  // namespace docgen::layout
