#include "einvoice/pruefen/pruefung.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <regex>
#include <utility>

#include "einvoice/pruefen/pruefdienst.h"
#include "platform/text/codepage.h"

#ifndef BT_PRUEFDIENST_BAU
#define BT_PRUEFDIENST_BAU ""
#endif

namespace fs = std::filesystem;

namespace einvoice::pruefen {

namespace {

// BT-24 of every invoice the XRechnung 3.0 scenarios accept.
constexpr const char* kXRechnung30 =
    "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0";
constexpr const char* kCii = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr const char* kUblRechnung = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr const char* kUblGutschrift = "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";

constexpr const char* kBezugsquelle =
    " Die amtlichen Regeln (XML-Schema, EN-16931- und XRechnung-Schematron) veröffentlicht die "
    "KoSIT mit dem Standard XRechnung (www.xoev.de, \"Validator-Konfiguration XRechnung\"); "
    "ihren Ordner nennt die Umgebungsvariable BT_XRECHNUNG_REGELN oder die Zeile "
    "\"Regeln=ORDNER\" in C:\\Vuvuvira\\xR\\xrechnung.ini.";

// The files of one syntax inside the rules folder, in the order they run.
struct Satz {
  fs::path xsd;
  fs::path cen;
  fs::path xrechnung;
};

Satz regeln_fuer(const fs::path& ordner, const std::string& syntax, bool gutschrift) {
  if (syntax == "CII") {
    return {ordner / "xsd/cii-d16b-uncoupled/CrossIndustryInvoice_100pD16B.xsd",
            ordner / "cen/EN16931-CII-validation.xslt",
            ordner / "xrechnung/schematron/cii/XRechnung-CII-validation.xsl"};
  }
  return {ordner / (gutschrift ? "xsd/ubl-2.1/maindoc/UBL-CreditNote-2.1.xsd"
                               : "xsd/ubl-2.1/maindoc/UBL-Invoice-2.1.xsd"),
          ordner / "cen/EN16931-UBL-validation.xslt",
          ordner / "xrechnung/schematron/ubl/XRechnung-UBL-validation.xsl"};
}

bool lesbar(const fs::path& p) {
  std::error_code ec;
  return ::access(p.c_str(), R_OK) == 0 && fs::is_regular_file(p, ec);
}

// A message into code page 850: it carries paths and the words of the rules
// or of Java, which that code page may lack (those become "?").
std::string programmtext(const std::string& utf8) {
  return plat::text::convert_lossy(utf8, plat::text::CodePage::Utf8, plat::text::CodePage::Cp850);
}

plat::Fehler fehlt(const std::string& text) {
  return plat::fehler(plat::FehlerArt::Fehlt, programmtext(text));
}

// The service's jar: BT_PRUEFDIENST, beside the program, in ../share/bestattung, or the build's.
fs::path dienst_jar() {
  if (const char* e = std::getenv("BT_PRUEFDIENST"); e && *e) return e;
  std::error_code ec;
  const fs::path programm = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& p : {programm.parent_path() / "pruefdienst.jar",
                              programm.parent_path() / "../share/bestattung/pruefdienst.jar"}) {
      if (lesbar(p)) return p;
    }
  }
  return BT_PRUEFDIENST_BAU;
}

fs::path auf_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string rest = path ? path : "";
  std::size_t a = 0;
  while (a <= rest.size()) {
    const std::size_t e = std::min(rest.find(':', a), rest.size());
    fs::path kandidat =
        fs::path(rest.substr(a, e - a).empty() ? "." : rest.substr(a, e - a)) / name;
    std::error_code ec;
    if (::access(kandidat.c_str(), X_OK) == 0 && fs::is_regular_file(kandidat, ec)) return kandidat;
    a = e + 1;
  }
  return {};
}

// "/Q{ns}CrossIndustryInvoice[1]/*:X[namespace-uri()='ns'][1]" -> "/CrossIndustryInvoice[1]/X[1]"
std::string kurzer_ort(const std::string& ort) {
  static const std::regex qname(R"(Q\{[^}]*\})");
  static const std::regex iso(R"(\*:([A-Za-z0-9_.\-]+)\[namespace-uri\(\)='[^']*'\])");
  std::string s = std::regex_replace(std::regex_replace(ort, qname, ""), iso, "$1");
  return s.empty() ? "-" : s;
}

std::vector<std::string> felder(const std::string& zeile) {
  std::vector<std::string> f;
  std::size_t a = 0;
  for (;;) {
    const std::size_t e = zeile.find('\t', a);
    f.push_back(zeile.substr(a, e == std::string::npos ? std::string::npos : e - a));
    if (e == std::string::npos) return f;
    a = e + 1;
  }
}

// Level of a finding as the validator's report gives it: the assertion's flag
// or role, then the scenario's own levels for a few rules.
Stufe stufe_von(const std::string& flag, const std::string& rolle, const std::string& regel) {
  if (regel == "BR-CL-21" || regel == "BR-CL-23") return Stufe::Warnung;
  if (regel == "CII-SR-452" || regel == "CII-SR-453" || regel == "CII-SR-454") return Stufe::Fehler;
  auto ist = [&](std::initializer_list<const char*> werte) {
    for (const char* w : werte) {
      if (flag == w || rolle == w) return true;
    }
    return false;
  };
  if (ist({"fatal", "error"})) return Stufe::Fehler;
  if (ist({"warning", "warn"})) return Stufe::Warnung;
  if (ist({"information", "info"})) return Stufe::Information;
  return Stufe::Fehler;
}

struct XmlDoc {
  xmlDocPtr doc = nullptr;
  ~XmlDoc() {
    if (doc) xmlFreeDoc(doc);
  }
};

std::string xpath_text(xmlDocPtr doc, const char* ausdruck) {
  xmlXPathContextPtr kontext = xmlXPathNewContext(doc);
  if (!kontext) return "";
  std::string text;
  if (xmlXPathObjectPtr o = xmlXPathEvalExpression(BAD_CAST ausdruck, kontext)) {
    if (o->type == XPATH_STRING && o->stringval) text = reinterpret_cast<const char*>(o->stringval);
    xmlXPathFreeObject(o);
  }
  xmlXPathFreeContext(kontext);
  return text;
}

std::string ohne_zeilenende(const char* m) {
  std::string s = m ? m : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

void sammle_schemafehler(void* ziel, const xmlError* e) {
  if (!e || e->level < XML_ERR_ERROR) return;
  auto* befunde = static_cast<std::vector<Befund>*>(ziel);
  befunde->push_back(Befund{Stufe::Fehler, "XSD", ohne_zeilenende(e->message),
                            "Zeile " + std::to_string(e->line)});
}

void schweige(void*, const xmlError*) {}

// While a schema is parsed, its imports are read from the rules' xsd/ folder
// and nowhere else (the invoice reader forbids every outside entity for the
// whole program; the schema's files are the one thing loaded here).
fs::path schema_ordner;

xmlParserInputPtr nur_schema_dateien(const char* url, const char*, xmlParserCtxtPtr kontext) {
  if (!url) return nullptr;
  std::string pfad = url;
  if (pfad.rfind("file://", 0) == 0) pfad.erase(0, 7);
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(pfad), ec);
  if (ec) return nullptr;
  const std::string innen = fs::relative(p, schema_ordner, ec).string();
  if (ec || innen.empty() || innen.rfind("..", 0) == 0) return nullptr;
  return xmlNewInputFromFile(kontext, p.c_str());
}

// libxml2 before 2.12 passes a non-const error.
template <class F>
xmlStructuredErrorFunc als_handler(F f) {
  return reinterpret_cast<xmlStructuredErrorFunc>(reinterpret_cast<void*>(f));
}

// What is missing of the check's setup: the rules folder, Java, Saxon-HE or
// the program's own check service. Said before the input is looked at: the
// office must set up the check first.
plat::Erfolg einrichtung_da(const fs::path& ordner, const Werkzeuge& w) {
  std::error_code ec;
  if (!fs::is_directory(ordner, ec)) {
    return fehlt("Der Ordner mit den Prüfregeln " + ordner.string() + " fehlt." + kBezugsquelle);
  }
  if (w.java.empty() || ::access(w.java.c_str(), X_OK) != 0) {
    return fehlt(
        "Java fehlt (kein Programm \"java\"" +
        (w.java.empty() ? std::string() : " unter " + w.java.string()) +
        "); die Prüfung braucht eine Java-Laufzeit: apt-get install default-jre-headless.");
  }
  if (!lesbar(w.saxon)) {
    return fehlt("Saxon-HE fehlt (" + w.saxon.string() +
                 "); die Prüfung braucht es: apt-get install libsaxonhe-java.");
  }
  if (!lesbar(w.dienst)) {
    return fehlt("Der Prüfdienst des Programms fehlt (pruefdienst.jar, gesucht unter " +
                 w.dienst.string() +
                 "); er gehört neben das Programm xrechnung, die Installation ist unvollständig.");
  }
  return {};
}

// Parses the invoice into `d`; fails with FehlerArt::Unlesbar for XML that is
// too large or not well-formed, naming the line of the first fault.
plat::Erfolg lies_xml(std::string_view xml, XmlDoc& d) {
  if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return plat::fehler(plat::FehlerArt::Unlesbar, programmtext("Die Datei ist zu groß."));
  }
  xmlResetLastError();
  d.doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "rechnung.xml", nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!d.doc) {
    const xmlError* e = xmlGetLastError();
    return plat::fehler(plat::FehlerArt::Unlesbar,
                        programmtext("Die Rechnung ist kein wohlgeformtes XML" +
                                     (e ? " (Zeile " + std::to_string(e->line) + ": " +
                                              ohne_zeilenende(e->message) + ")"
                                        : std::string()) +
                                     "."));
  }
  return {};
}

// The kind of document the root element names: its syntax ("CII", "UBL", or
// the root's name and namespace for anything else), the root's name and the
// guideline identifier (BT-24) it carries.
struct Dokumentart {
  std::string syntax;
  std::string name;
  std::string bt24;
  bool rechnung = false;  // CII or UBL 2.1, the two the checks cover
};

Dokumentart dokumentart(xmlDocPtr doc) {
  const xmlNode* wurzel = xmlDocGetRootElement(doc);
  const std::string ns = wurzel && wurzel->ns && wurzel->ns->href
                             ? reinterpret_cast<const char*>(wurzel->ns->href)
                             : "";
  Dokumentart art;
  art.name = wurzel ? reinterpret_cast<const char*>(wurzel->name) : "";
  if (ns == kCii && art.name == "CrossIndustryInvoice") {
    art.syntax = "CII";
    const std::string a = "string(/*[local-name()='CrossIndustryInvoice' and namespace-uri()='" +
                          std::string(kCii) +
                          "']/*[local-name()='ExchangedDocumentContext']/"
                          "*[local-name()='GuidelineSpecifiedDocumentContextParameter']/"
                          "*[local-name()='ID'])";
    art.bt24 = xpath_text(doc, a.c_str());
    art.rechnung = true;
  } else if ((ns == kUblRechnung && art.name == "Invoice") ||
             (ns == kUblGutschrift && art.name == "CreditNote")) {
    art.syntax = "UBL";
    art.bt24 = xpath_text(doc, "string(/*/*[local-name()='CustomizationID'][1])");
    art.rechnung = true;
  } else {
    art.syntax = ns.empty() ? art.name : art.name + " (" + ns + ")";
  }
  return art;
}

// The rule files of `satz` that cannot be read, separated by commas; empty
// when all are there.
std::string fehlende_regeln(const Satz& satz) {
  std::string fehlende;
  for (const fs::path& p : {satz.xsd, satz.cen, satz.xrechnung}) {
    if (!lesbar(p)) fehlende += (fehlende.empty() ? "" : ", ") + p.string();
  }
  return fehlende;
}

// Parses the XML schema of `satz`, letting it load only files of the rules
// folder's xsd/ folder; nullptr when it cannot be parsed.
xmlSchemaPtr lade_schema(const Satz& satz, const fs::path& ordner) {
  std::error_code ec;
  const xmlExternalEntityLoader vorher = xmlGetExternalEntityLoader();
  // UBL's main schemas import from a sibling folder (common/): the whole xsd/ folder.
  schema_ordner = fs::weakly_canonical(ordner / "xsd", ec);
  xmlSetExternalEntityLoader(nur_schema_dateien);
  xmlSchemaPtr schema = nullptr;
  xmlSchemaParserCtxtPtr pk = xmlSchemaNewParserCtxt(satz.xsd.c_str());
  if (pk) {
    xmlSchemaSetParserStructuredErrors(pk, als_handler(&schweige), nullptr);
    schema = xmlSchemaParse(pk);
    xmlSchemaFreeParserCtxt(pk);
  }
  xmlSetExternalEntityLoader(vorher);
  return schema;
}

// The document's faults against the XML schema, one finding each.
std::vector<Befund> schemafehler(xmlSchemaPtr schema, xmlDocPtr doc) {
  xmlSchemaValidCtxtPtr vk = xmlSchemaNewValidCtxt(schema);
  std::vector<Befund> xsd;
  xmlSchemaSetValidStructuredErrors(vk, als_handler(&sammle_schemafehler), &xsd);
  const int r = xmlSchemaValidateDoc(vk, doc);
  xmlSchemaFreeValidCtxt(vk);
  if (r != 0 && xsd.empty()) {
    xsd.push_back(
        Befund{Stufe::Fehler, "XSD", "Das Dokument entspricht nicht dem XML-Schema.", "-"});
  }
  return xsd;
}

// Runs the Schematron rules of `satz` in the Java service on a copy of the XML
// in a file of its own (removed again) and returns the service's answer lines.
plat::Ergebnis<std::vector<std::string>> frage_schematron(Dienst& dienst, std::string_view xml,
                                                          const Satz& satz) {
  std::error_code ec;
  std::string vorlage = (fs::temp_directory_path(ec) / "xrechnung-pruefung-XXXXXX.xml").string();
  const int fd = ::mkstemps(vorlage.data(), 4);
  if (fd < 0) {
    return plat::fehler(plat::FehlerArt::Schreiben,
                        programmtext("Die Rechnung lässt sich für die Prüfung nicht "
                                     "zwischenspeichern (" +
                                     vorlage + ")."));
  }
  std::size_t geschrieben = 0;
  while (geschrieben < xml.size()) {
    const ssize_t n = ::write(fd, xml.data() + geschrieben, xml.size() - geschrieben);
    if (n <= 0) break;
    geschrieben += static_cast<std::size_t>(n);
  }
  ::close(fd);
  plat::Ergebnis<std::vector<std::string>> antwort =
      geschrieben == xml.size()
          ? dienst.frage(vorlage + "\t" + satz.cen.string() + "\t" + satz.xrechnung.string(),
                         std::chrono::minutes(2))
          : plat::Ergebnis<std::vector<std::string>>(
                plat::fehler(plat::FehlerArt::Schreiben,
                             programmtext("Die Rechnung lässt sich für die Prüfung nicht "
                                          "zwischenspeichern (" +
                                          vorlage + ").")));
  fs::remove(vorlage, ec);
  return antwort;
}

// Adds the findings of the service's answer lines to `u`: each rule's message,
// and each rule set that broke off at an unreadable value. Fails with
// FehlerArt::Programm when the rules cannot be run at all.
plat::Erfolg nimm_schematron_befunde(const std::vector<std::string>& antwort, Urteil& u) {
  const char* stufen[] = {"", "EN 16931", "XRechnung"};
  for (const std::string& zeile : antwort) {
    const std::vector<std::string> f = felder(zeile);
    if (f[0] == "KAPUTT") {
      return plat::fehler(plat::FehlerArt::Programm,
                          programmtext("Die Prüfregeln lassen sich nicht ausführen: " +
                                       (f.size() > 1 ? f[1] : std::string()) + "."));
    }
    const int stufe = f.size() > 1 ? std::atoi(f[1].c_str()) : 0;
    if (f[0] == "MSG" && f.size() == 7) {
      const std::string regel = f[4].empty() ? "UNSPECIFIC" : f[4];
      u.befunde.push_back(
          Befund{stufe_von(f[2], f[3], regel), regel, f[6].empty() ? "-" : f[6], kurzer_ort(f[5])});
    } else if (f[0] == "ERR" && f.size() == 3 && stufe >= 1 && stufe <= 2) {
      u.befunde.push_back(Befund{Stufe::Fehler, "LAUFZEITFEHLER",
                                 std::string("Die Regeln ") + stufen[stufe] +
                                     " brechen an einem unlesbaren Wert ab: " + f[2],
                                 "-"});
    }
  }
  return {};
}

}  // namespace

bool Urteil::gueltig() const { return anzahl(Stufe::Fehler) == 0; }

int Urteil::anzahl(Stufe s) const {
  int n = 0;
  for (const Befund& b : befunde) n += b.stufe == s ? 1 : 0;
  return n;
}

Werkzeuge standard_werkzeuge() {
  Werkzeuge w;
  const char* java = std::getenv("BT_JAVA");
  w.java = java && *java ? fs::path(java) : auf_path("java");
  const char* saxon = std::getenv("BT_SAXON_JAR");
  w.saxon = saxon && *saxon ? fs::path(saxon) : fs::path("/usr/share/java/Saxon-HE.jar");
  w.dienst = dienst_jar();
  return w;
}

Pruefer::Pruefer(fs::path regelordner, Werkzeuge werkzeuge)
    : ordner_(std::move(regelordner)), werkzeuge_(std::move(werkzeuge)) {}

Pruefer::~Pruefer() {
  for (auto& [pfad, schema] : schemata_) xmlSchemaFree(static_cast<xmlSchemaPtr>(schema));
}

plat::Ergebnis<Urteil> Pruefer::pruefe(std::string_view xml) {
  if (plat::Erfolg da = einrichtung_da(ordner_, werkzeuge_); !da) return std::move(da).fehler();

  XmlDoc d;
  if (plat::Erfolg gelesen = lies_xml(xml, d); !gelesen) return std::move(gelesen).fehler();
  const Dokumentart art = dokumentart(d.doc);
  Urteil u;
  u.syntax = art.syntax;
  if (!art.rechnung) {
    // Neither CII nor UBL 2.1 (e.g. ZUGFeRD 1.0): no XRechnung scenario takes it.
    u.befunde.push_back(Befund{Stufe::Fehler, "BT-24",
                               "Das Dokument ist keine Rechnung in CII (D16B) oder UBL 2.1; die "
                               "XRechnung 3.0 gilt nur für diese beiden.",
                               "/" + art.name});
    return u;
  }

  const Satz satz = regeln_fuer(ordner_, u.syntax, art.name == "CreditNote");
  if (const std::string fehlende = fehlende_regeln(satz); !fehlende.empty()) {
    return fehlt((u.syntax == "UBL" ? "Die Rechnung ist UBL und wurde nicht geprüft: "
                                      "im Regelordner fehlen die Regeln für UBL ("
                                    : "Im Regelordner fehlen Prüfregeln (") +
                 fehlende + ")." + kBezugsquelle);
  }

  if (art.bt24 != kXRechnung30) {
    u.befunde.push_back(Befund{Stufe::Fehler, "BT-24",
                               "Die Kennung der Spezifikation (BT-24) ist \"" + art.bt24 +
                                   "\", für XRechnung 3.0 muss sie genau \"" + kXRechnung30 +
                                   "\" lauten.",
                               u.syntax == "CII" ? "/CrossIndustryInvoice/ExchangedDocumentContext"
                                                 : "/" + art.name + "/CustomizationID"});
  }

  // XML schema; the parsed schema is kept for the session.
  void*& schema = schemata_[satz.xsd];
  if (!schema) {
    schema = lade_schema(satz, ordner_);
    if (!schema) {
      return plat::fehler(plat::FehlerArt::Programm,
                          programmtext("Das XML-Schema " + satz.xsd.string() +
                                       " lässt sich nicht laden." + kBezugsquelle));
    }
  }
  const std::vector<Befund> xsd = schemafehler(static_cast<xmlSchemaPtr>(schema), d.doc);
  u.befunde.insert(u.befunde.end(), xsd.begin(), xsd.end());

  // Schematron in the Java service, started once for the session.
  if (!dienst_) {
    auto neu = Dienst::starte(werkzeuge_.java, werkzeuge_.saxon, werkzeuge_.dienst);
    if (!neu) return std::move(neu).fehler();
    dienst_ = std::move(*neu);
  }
  plat::Ergebnis<std::vector<std::string>> antwort = frage_schematron(*dienst_, xml, satz);
  if (!antwort) {
    if (antwort.art() == plat::FehlerArt::Programm) dienst_.reset();
    return std::move(antwort).fehler();
  }
  if (plat::Erfolg gelaufen = nimm_schematron_befunde(*antwort, u); !gelaufen) {
    return std::move(gelaufen).fehler();
  }
  return u;
}

int pruef_status(const plat::Fehler& f) { return f.art == plat::FehlerArt::Unlesbar ? 2 : 3; }

std::string urteil_zeile(const Urteil& u) {
  const int f = u.anzahl(Stufe::Fehler);
  const int w = u.anzahl(Stufe::Warnung);
  std::string z = "Geprüft nach XRechnung 3.0: ";
  z += u.gueltig() ? "gültig" : "ungültig";
  std::string zahlen;
  if (f > 0) zahlen = std::to_string(f) + " Fehler";
  if (w > 0) {
    zahlen +=
        (zahlen.empty() ? "" : ", ") + std::to_string(w) + (w == 1 ? " Warnung" : " Warnungen");
  }
  if (!zahlen.empty()) z += " (" + zahlen + ")";
  return z;
}

std::string befund_zeile(const Befund& b) {
  const char* stufe = b.stufe == Stufe::Fehler    ? "Fehler"
                      : b.stufe == Stufe::Warnung ? "Warnung"
                                                  : "Information";
  return std::string(stufe) + "  " + b.regel + "  " + b.text + "  (Ort: " + b.ort + ")";
}

}  // namespace einvoice::pruefen
