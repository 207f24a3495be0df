#include "einvoice/lesen/xml_dokument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <mutex>

namespace einvoice::lesen {
namespace {

// No external entity, DTD or schema is ever loaded, whatever the parse options
// or a later caller of libxml2 in this process ask for.
xmlParserInputPtr kein_laden(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void libxml_einrichten() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(kein_laden);
  });
}

// Parser messages go into the error text, not onto standard error.
void still(void*, const char*, ...) {}

std::string trimme(const std::string& s) {
  const char* ws = " \t\r\n";
  const auto a = s.find_first_not_of(ws);
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(ws);
  return s.substr(a, b - a + 1);
}

}  // namespace

std::unique_ptr<XmlDokument> XmlDokument::lies(std::string_view bytes, std::string& fehler) {
  libxml_einrichten();
  fehler.clear();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    fehler = "zu groß";
    return nullptr;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    fehler = "kein Speicher für den XML-Leser";
    return nullptr;
  }
  xmlSetGenericErrorFunc(nullptr, still);
  // XML_PARSE_NONET: nothing from the network. Not given on purpose:
  // XML_PARSE_NOENT (substitute entities), XML_PARSE_DTDLOAD, XML_PARSE_DTDATTR,
  // XML_PARSE_DTDVALID, XML_PARSE_XINCLUDE and XML_PARSE_HUGE (keeps libxml2's
  // limits on text size, depth and entity amplification).
  const int optionen = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    nullptr, optionen);
  if (!doc || !ctxt->wellFormed) {
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    if (e && e->message) {
      fehler = trimme(e->message);
      // libxml2 keeps the column of the error in int2.
      if (e->line > 0) {
        fehler = "Zeile " + std::to_string(e->line) +
                 (e->int2 > 0 ? ", Spalte " + std::to_string(e->int2) : std::string()) + ": " +
                 fehler;
      }
    } else {
      fehler = "kein wohlgeformtes XML";
    }
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  if (!xmlDocGetRootElement(doc)) {
    xmlFreeDoc(doc);
    fehler = "kein Wurzelelement";
    return nullptr;
  }
  std::unique_ptr<XmlDokument> d(new XmlDokument);
  d->doc_ = doc;
  d->xpath_ = xmlXPathNewContext(doc);
  if (!d->xpath_) {
    fehler = "kein Speicher für XPath";
    return nullptr;
  }
  return d;
}

XmlDokument::~XmlDokument() {
  for (auto& [pfad, ausdruck] : ausdruecke_) xmlXPathFreeCompExpr(ausdruck);
  if (xpath_) xmlXPathFreeContext(xpath_);
  if (doc_) xmlFreeDoc(doc_);
}

XmlKnoten* XmlDokument::wurzel() const { return xmlDocGetRootElement(doc_); }

std::string XmlDokument::name(const XmlKnoten* k) {
  return k && k->name ? reinterpret_cast<const char*>(k->name) : "";
}

std::string XmlDokument::namensraum(const XmlKnoten* k) {
  return k && k->ns && k->ns->href ? reinterpret_cast<const char*>(k->ns->href) : "";
}

void XmlDokument::namensraum(const std::string& praefix, const std::string& uri) {
  xmlXPathRegisterNs(xpath_, reinterpret_cast<const xmlChar*>(praefix.c_str()),
                     reinterpret_cast<const xmlChar*>(uri.c_str()));
}

std::vector<XmlKnoten*> XmlDokument::knoten(XmlKnoten* kontext, const std::string& pfad) {
  std::vector<XmlKnoten*> r;
  if (!kontext) return r;
  auto it = ausdruecke_.find(pfad);
  if (it == ausdruecke_.end()) {
    xmlXPathCompExprPtr c = xmlXPathCompile(reinterpret_cast<const xmlChar*>(pfad.c_str()));
    if (!c) return r;  // a faulty expression is the program's fault; it matches nothing
    it = ausdruecke_.emplace(pfad, c).first;
  }
  xpath_->node = kontext;
  xmlXPathObjectPtr o = xmlXPathCompiledEval(it->second, xpath_);
  if (!o) return r;
  if (o->type == XPATH_NODESET && o->nodesetval) {
    for (int i = 0; i < o->nodesetval->nodeNr; ++i) {
      XmlKnoten* k = o->nodesetval->nodeTab[i];
      if (k && k->type == XML_ELEMENT_NODE) r.push_back(k);
    }
  }
  xmlXPathFreeObject(o);
  return r;
}

XmlKnoten* XmlDokument::erster(XmlKnoten* kontext, const std::string& pfad) {
  std::vector<XmlKnoten*> k = knoten(kontext, pfad);
  return k.empty() ? nullptr : k.front();
}

std::string XmlDokument::text(XmlKnoten* kontext, const std::string& pfad) {
  return text_von(erster(kontext, pfad));
}

std::string XmlDokument::text_von(const XmlKnoten* k) {
  if (!k) return "";
  std::string s;
  for (const xmlNode* c = k->children; c; c = c->next) {
    // Entity references are left out on purpose: expanding them here would
    // undo the parser's refusal to substitute entities.
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
      s += reinterpret_cast<const char*>(c->content);
    }
  }
  return trimme(s);
}

std::string XmlDokument::attribut(const XmlKnoten* k, const char* name) {
  if (!k) return "";
  for (const xmlAttr* a = k->properties; a; a = a->next) {
    if (a->ns == nullptr && a->name &&
        std::string_view(reinterpret_cast<const char*>(a->name)) == name) {
      std::string s;
      for (const xmlNode* c = a->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE && c->content) s += reinterpret_cast<const char*>(c->content);
      }
      return trimme(s);
    }
  }
  return "";
}

}  // namespace einvoice::lesen
