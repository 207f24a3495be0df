// A parsed XML document with XPath look-ups, read safely (libxml2):
// no network, no DTD loading, no entity substitution, no external entity ever
// fetched. An entity reference stays unexpanded and contributes nothing to an
// element's text.
//
//   std::string fehler;
//   auto doc = XmlDokument::lies(bytes, fehler);      // nullptr and a reason when not well-formed
//   doc->namensraum("ram", "urn:...");
//   std::string nr = doc->text(doc->wurzel(), "rsm:ExchangedDocument/ram:ID");
//   for (XmlKnoten* z : doc->knoten(doc->wurzel(), ".//ram:IncludedNote")) ...
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlXPathContext;
struct _xmlXPathCompExpr;

namespace einvoice::lesen {

using XmlKnoten = _xmlNode;

class XmlDokument {
 public:
  // Parses `bytes`; on failure returns nullptr and sets `fehler` to the parser's
  // reason with its line (German frame, the parser's own words).
  static std::unique_ptr<XmlDokument> lies(std::string_view bytes, std::string& fehler);
  ~XmlDokument();
  XmlDokument(const XmlDokument&) = delete;
  XmlDokument& operator=(const XmlDokument&) = delete;

  XmlKnoten* wurzel() const;
  static std::string name(const XmlKnoten* k);        // local name
  static std::string namensraum(const XmlKnoten* k);  // namespace URI, "" without

  // Registers a prefix for the XPath expressions.
  void namensraum(const std::string& praefix, const std::string& uri);

  // The nodes `pfad` selects from `kontext` (elements only).
  std::vector<XmlKnoten*> knoten(XmlKnoten* kontext, const std::string& pfad);
  // The first of them, or nullptr.
  XmlKnoten* erster(XmlKnoten* kontext, const std::string& pfad);
  // The text of the first node `pfad` selects, surrounding white space removed;
  // "" when nothing matches.
  std::string text(XmlKnoten* kontext, const std::string& pfad);
  // An element's own text: its text and CDATA children, surrounding white space removed.
  static std::string text_von(const XmlKnoten* k);
  // An attribute without namespace, "" when missing.
  static std::string attribut(const XmlKnoten* k, const char* name);

 private:
  XmlDokument() = default;
  _xmlDoc* doc_ = nullptr;
  _xmlXPathContext* xpath_ = nullptr;
  std::map<std::string, _xmlXPathCompExpr*, std::less<>> ausdruecke_;
};

}  // namespace einvoice::lesen
