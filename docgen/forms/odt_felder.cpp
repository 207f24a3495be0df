/*
 * Fills the database fields and data-bound form controls of an ODT package with values from the
 * top record of dBase export tables. fuelle_odt checks that the file is a zip package, then passes
 * content.xml and styles.xml through fuelle_teil. fuelle_teil first scans the text for field
 * words, and only then parses the part with libxml2 and lets Fuellen::geh rewrite the tree.
 * Fuellen asks Werte for each table and column, and Werte loads each table once and keeps its
 * columns. The counts and missing names gather in one shared OdtFuellung, and only parts that
 * changed are written back into the package.
 */
#include "docgen/forms/odt_felder.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "docgen/placeholders/texthilfen.h"
#include "platform/files/dateien.h"
#include "platform/files/paket.h"
#include "platform/files/pfad.h"
#include "platform/tables/dbf_tabelle.h"
#include "platform/tables/tabellen_fehler.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace docgen::forms {
namespace {

namespace ct = plat::text;

// Elements are matched by these namespace URIs, not by prefix, so a template may bind the text and
// form namespaces to any prefix.
constexpr const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kForm = "urn:oasis:names:tc:opendocument:xmlns:form:1.0";
constexpr const char* kExportOrdner = "C:\\DERA\\_DB\\";

// Installed as libxml2's external entity loader: each external entity or DTD load yields nothing,
// so parsing reads no other file.
xmlParserInputPtr kein_laden(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }
// Error handler that drops libxml2's messages; a failed parse shows up as a null document instead.
void still(void*, const char*, ...) {}

// std::call_once runs the parser setup and the loader installation once per process, even when
// threads fill documents at the same time.
void libxml_einrichten() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(kein_laden);
  });
}

// Frees a parsed document on every return path of fuelle_teil, the error returns included.
struct DocFrei {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Dokument = std::unique_ptr<xmlDoc, DocFrei>;

// s turns a possibly null libxml2 string into a std::string, "" for null; x casts a C string for
// the libxml2 calls.
std::string s(const xmlChar* x) { return x ? reinterpret_cast<const char*>(x) : ""; }
const xmlChar* x(const char* t) { return reinterpret_cast<const xmlChar*>(t); }

// True only for element nodes whose namespace URI and local name both match; a node without a
// namespace never matches.
bool ist(const xmlNode* n, const char* ns, const char* name) {
  return n->type == XML_ELEMENT_NODE && n->ns && s(n->ns->href) == ns && s(n->name) == name;
}

// Returns "" when the attribute is missing; the copy that libxml2 returns is freed here.
std::string attribut(const xmlNode* n, const char* ns, const char* name) {
  xmlChar* w = xmlGetNsProp(n, x(name), x(ns));
  std::string r = s(w);
  xmlFree(w);
  return r;
}

void entferne_attribut(xmlNode* n, const char* ns, const char* name) {
  if (xmlAttr* a = xmlHasNsProp(n, x(name), x(ns))) xmlRemoveProp(a);
}

// The values of the export tables, read once per table. Names are matched
// without regard to case, as the table engine and Writer's dBase driver do.
class Werte {
 public:
  // The column's value in UTF-8; nullopt when the table or the column is not there.
  std::optional<std::string> wert(const std::string& tabelle, const std::string& spalte) {
    // Names arrive in UTF-8 and are converted to code page 850, the tables' encoding, before they
    // are upper-cased into keys; "fex_auftrag" and "FEx_AUFTRAG" thus share one cache entry.
    const std::string schluessel =
        ct::convert_lossy(tabelle, ct::CodePage::Utf8, ct::CodePage::Cp850);
    auto it = tabellen_.find(gross850(schluessel));
    // A table is cached on first use even when it is empty, so a missing table is looked for on
    // disk once, not once per field.
    if (it == tabellen_.end()) it = tabellen_.emplace(gross850(schluessel), lade(schluessel)).first;
    const auto feld = it->second.find(
        gross850(ct::convert_lossy(spalte, ct::CodePage::Utf8, ct::CodePage::Cp850)));
    if (feld == it->second.end()) return std::nullopt;
    return feld->second;
  }

 private:
  // Reads only the record at the top of the table: each non-memo column becomes its upper-cased
  // name mapped to its trimmed value in UTF-8.
  static std::map<std::string, std::string> lade(const std::string& tabelle) {
    std::map<std::string, std::string> r;
    std::string pfad = kExportOrdner + tabelle;
    // The extension is added unless ".DBF" appears anywhere in the upper-cased path, e.g.
    // "FEx_AUFTRAG" becomes "FEx_AUFTRAG.DBF" in the export folder.
    if (gross850(pfad).find(".DBF") == std::string::npos) pfad += ".DBF";
    if (!plat::files::datei_existiert(pfad)) return r;
    try {
      plat::tables::DbfTabelle t(plat::files::host_pfad(pfad).string(), "fe", false);
      t.gehe_oben();
      // An empty table yields no columns, so each field naming it is reported as unknown.
      if (t.eof()) return r;
      for (int i = 1; i <= t.feld_anzahl(); ++i) {
        // Memo columns are skipped; a field naming one is reported as unknown.
        if (t.feld_typ(i) == 'M') continue;
        std::string wert(alltrim(t.lese(i).text()));
        if (wert == "*") wert.clear();
        r[gross850(t.feld_name(i))] =
            ct::convert_lossy(wert, ct::CodePage::Cp850, ct::CodePage::Utf8);
      }
    } catch (const plat::tables::TabellenFehler&) {
      // A table error drops the columns read so far, so the table counts as absent rather than
      // half read.
      r.clear();
    }
    return r;
  }

  std::map<std::string, std::map<std::string, std::string>> tabellen_;
};

// The state of one fill across both parts: the shared table cache, the default table in UTF-8, and
// the result that counts filled fields and collects unknown ones.
struct Fuellen {
  Werte& werte;
  std::string standard_tabelle;
  OdtFuellung& ergebnis;

  // A found value, even an empty one, counts one filled field; a missing one gives "" and records
  // "TABLE.COLUMN" once, in the order of first use.
  std::string wert(const std::string& tabelle, const std::string& spalte) {
    if (const auto w = werte.wert(tabelle, spalte)) {
      ++ergebnis.felder;
      return *w;
    }
    const std::string name = tabelle + "." + spalte;
    if (std::find(ergebnis.unbekannt.begin(), ergebnis.unbekannt.end(), name) ==
        ergebnis.unbekannt.end())
      ergebnis.unbekannt.push_back(name);
    return "";
  }

  // A form's table: its content when that is a table, else the default.
  std::string tabelle_der_form(const xmlNode* form) const {
    const std::string art = attribut(form, kForm, "command-type");
    const std::string befehl = attribut(form, kForm, "command");
    // Example: command "FEx_AUFTRAG" with command-type "table" gives that table, while a query or
    // an empty command falls back to the default.
    return (!befehl.empty() && art == "table") ? befehl : standard_tabelle;
  }

  // form_tabelle is the table for controls below the nearest enclosing form; nested elements are
  // searched by recursion.
  void geh(xmlNode* n, const std::string& form_tabelle) {
    for (xmlNode* k = n->children; k;) {
      // The next sibling is taken before k may be replaced or freed, so the walk continues past a
      // removed node.
      xmlNode* naechster = k->next;
      if (ist(k, kText, "database-display")) {
        // The field becomes its value, as text of the paragraph it stands in.
        const std::string v =
            wert(attribut(k, kText, "table-name"), attribut(k, kText, "column-name"));
        xmlNode* text = xmlNewText(x(v.c_str()));
        // The element and its placeholder content give way to one text node, so the value joins
        // the paragraph's text.
        xmlReplaceNode(k, text);
        xmlFreeNode(k);
      } else if (ist(k, kText, "database-next") || ist(k, kText, "database-row-select")) {
        // Moves to another record of a mail merge: the export holds one.
        xmlUnlinkNode(k);
        xmlFreeNode(k);
      } else if (ist(k, kForm, "form")) {
        // The table is read before the attributes are removed below; read afterwards, it would
        // always be the default.
        const std::string tabelle = tabelle_der_form(k);
        for (const char* a : {"datasource", "command", "command-type", "filter", "order"})
          entferne_attribut(k, kForm, a);
        // Only the first connection-resource child is removed, and the loop stops at once because
        // c is freed.
        for (xmlNode* c = k->children; c; c = c->next)
          if (c->type == XML_ELEMENT_NODE && ist(c, kForm, "connection-resource")) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
            break;
          }
        geh(k, tabelle);
      } else if (k->type == XML_ELEMENT_NODE && k->ns && s(k->ns->href) == kForm &&
                 !attribut(k, kForm, "data-field").empty()) {
        // The value is read before data-field is removed; a control outside any form takes the
        // default table.
        const std::string v = wert(form_tabelle, attribut(k, kForm, "data-field"));
        entferne_attribut(k, kForm, "data-field");
        const std::string name = s(k->name);
        // Any non-empty value checks the box; e.g. FRIEDHOF exported as "*" arrives as "" and
        // leaves it unchecked.
        if (name == "checkbox") {
          xmlSetNsProp(k, xmlSearchNsByHref(k->doc, k, x(kForm)), x("current-state"),
                       x(v.empty() ? "unchecked" : "checked"));
        } else {
          // The form namespace is looked up in scope so that the new attributes carry the
          // document's own prefix.
          xmlNs* ns = xmlSearchNsByHref(k->doc, k, x(kForm));
          xmlSetNsProp(k, ns, x("current-value"), x(v.c_str()));
          xmlSetNsProp(k, ns, x("value"), x(v.c_str()));
        }
      } else if (k->type == XML_ELEMENT_NODE) {
        geh(k, form_tabelle);
      }
      k = naechster;
    }
  }
};

// Fills one XML part; nullopt when it holds nothing to fill (it stays as it
// is). Fails with Unlesbar and the reason when the part cannot be read.
plat::Ergebnis<std::optional<std::string>> fuelle_teil(const std::string& xml, Fuellen& f) {
  // A part containing none of these words is left unparsed, and nullopt keeps it unchanged in the
  // package.
  if (xml.find("database-display") == std::string::npos &&
      xml.find("data-field") == std::string::npos && xml.find("database-next") == std::string::npos)
    return std::optional<std::string>();
  // xmlReadMemory takes an int length, so a larger part is refused before the cast.
  if (xml.size() > static_cast<std::size_t>(INT_MAX))
    return plat::fehler(plat::FehlerArt::Unlesbar, plat::text::cp850("zu groß"));
  libxml_einrichten();
  xmlSetGenericErrorFunc(nullptr, still);
  // Nothing from the network, no DTD, no entity substitution.
  Dokument doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) return plat::fehler(plat::FehlerArt::Unlesbar, "kein wohlgeformtes XML");
  // The walk starts at the document node, so the root element is visited as one of its children.
  f.geh(reinterpret_cast<xmlNode*>(doc.get()), f.standard_tabelle);
  xmlChar* puffer = nullptr;
  int laenge = 0;
  xmlDocDumpMemoryEnc(doc.get(), &puffer, &laenge, "UTF-8");
  std::string r(reinterpret_cast<const char*>(puffer), static_cast<std::size_t>(laenge));
  xmlFree(puffer);
  return std::optional<std::string>(std::move(r));
}

}  // namespace

plat::Ergebnis<OdtFuellung> fuelle_odt(std::string_view odt_windows_pfad,
                                       std::string_view standard_tabelle) {
  OdtFuellung ergebnis;
  // A template that is no zip package (an older word processor's file named
  // .odt, which Writer opens by its content) has no fields of ours: it stays.
  const auto anfang = plat::files::lies_anfang(odt_windows_pfad, 4);
  // The first four bytes must be the zip local-file signature; an unreadable file or any other
  // start returns the empty result, with no field filled.
  if (!anfang || *anfang != std::string_view("PK\x03\x04", 4)) return ergebnis;
  Werte werte;
  // The default table arrives in code page 850 and is kept in UTF-8 like the names read from the
  // XML; Werte converts both back.
  Fuellen f{werte, ct::convert_lossy(standard_tabelle, ct::CodePage::Cp850, ct::CodePage::Utf8),
            ergebnis};
  std::map<std::string, std::string> neu;
  // Fields may stand in the text and in headers and footers (styles.xml).
  for (const char* teil : {"content.xml", "styles.xml"}) {
    const plat::Ergebnis<std::string> xml = plat::files::lies_paketteil(odt_windows_pfad, teil);
    if (!xml && xml.art() == plat::FehlerArt::Fehlt) continue;  // no such part: no fields there
    // Any other read error stops before anything is written.
    if (!xml) return xml.fehler();
    auto gefuellt = fuelle_teil(*xml, f);
    if (!gefuellt)
      return plat::fehler(plat::FehlerArt::Unlesbar,
                          "Die Datei " + std::string(odt_windows_pfad) + " (" + teil +
                              plat::text::cp850(") lässt sich nicht lesen: ") + gefuellt.meldung());
    // A part without fields stays out of the map, and its bytes stay as they are in the package.
    if (*gefuellt) neu[teil] = std::move(**gefuellt);
  }
  if (!neu.empty()) {
    // All changed parts go into the package in one call; when nothing changed, the file is not
    // touched.
    if (plat::Erfolg e = plat::files::ersetze_paketteile(odt_windows_pfad, neu); !e)
      return std::move(e).fehler();
  }
  return ergebnis;
}

std::string meldung_unbekannte_felder(const OdtFuellung& f, std::string_view vorlage) {
  if (f.unbekannt.empty()) return "";
  std::string liste;
  // Example: "FEx_AUFTRAG.GIBTESNICHT" and "FEx_FEHLT.NAME" give "FEx_AUFTRAG.GIBTESNICHT,
  // FEx_FEHLT.NAME", converted back to code page 850 for the message.
  for (const std::string& n : f.unbekannt)
    liste +=
        (liste.empty() ? "" : ", ") + ct::convert_lossy(n, ct::CodePage::Utf8, ct::CodePage::Cp850);
  return "Die Vorlage " + std::string(vorlage) +
         " nennt Felder, die der Datenexport nicht hat: " + liste + ". Sie bleiben leer.";
}

}  // namespace docgen::forms
