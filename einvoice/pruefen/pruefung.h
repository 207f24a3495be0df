// The official check of an incoming e-invoice: XML schema, EN 16931 and
// XRechnung schematron, run as the official validator configuration runs them,
// from a rules folder the office keeps (see regelordner.h).
//
//   Pruefer p(ordner);                                // once per session
//   plat::Ergebnis<Urteil> u = p.pruefe(xml_bytes);    // ~1 s once the service is warm
//   if (!u) return pruef_status(u.fehler());           // 2 unreadable, 3 rules/tool missing
//   std::cout << urteil_zeile(*u);                     // "Geprüft nach XRechnung 3.0: gültig"
//
// The schema is checked here (libxml2, as the validator kit's xmllint does);
// the schematron stylesheets run in a Java service (Saxon-HE, see
// Pruefdienst.java) that is started at the first check and kept for the
// following ones, so only the first check pays for Java's start and for
// compiling the stylesheets.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ergebnis/ergebnis.h"

namespace einvoice::pruefen {

enum class Stufe { Fehler, Warnung, Information };

// One finding. Rule IDs are the rules' own ("BR-16", "PEPPOL-EN16931-R008");
// the schema's findings carry "XSD", the scenario's "BT-24" and a schematron
// stylesheet that stopped on a value it cannot read "LAUFZEITFEHLER".
struct Befund {
  Stufe stufe = Stufe::Fehler;
  std::string regel;
  std::string text;  // UTF-8, the rule's own words
  std::string ort;   // where in the document (XPath of the rules, or "Zeile N" for the schema)
};

struct Urteil {
  std::string syntax;  // "CII" or "UBL"
  std::vector<Befund> befunde;
  bool gueltig() const;  // no finding of level Fehler
  int anzahl(Stufe s) const;
};

// The Java runtime, Saxon-HE and the service's own jar.
struct Werkzeuge {
  std::filesystem::path java;    // "" when none is on PATH
  std::filesystem::path saxon;   // Debian's Saxon-HE.jar
  std::filesystem::path dienst;  // pruefdienst.jar, built with the program
};
// java from BT_JAVA or PATH, Saxon-HE from BT_SAXON_JAR or Debian's place, the
// service's jar from BT_PRUEFDIENST, beside the program or from the build.
Werkzeuge standard_werkzeuge();

class Dienst;

class Pruefer {
 public:
  explicit Pruefer(std::filesystem::path regelordner, Werkzeuge werkzeuge = standard_werkzeuge());
  ~Pruefer();
  Pruefer(const Pruefer&) = delete;
  Pruefer& operator=(const Pruefer&) = delete;

  // Checks an invoice's XML. Fails with FehlerArt::Unlesbar for XML that is
  // not well-formed, FehlerArt::Fehlt when rules or tools are missing (also:
  // UBL given and the folder holds no UBL rules), FehlerArt::Programm when the
  // Java service fails.
  plat::Ergebnis<Urteil> pruefe(std::string_view xml);

  const std::filesystem::path& regelordner() const { return ordner_; }

 private:
  std::filesystem::path ordner_;
  Werkzeuge werkzeuge_;
  std::unique_ptr<Dienst> dienst_;
  std::map<std::filesystem::path, void*> schemata_;  // parsed XSDs (xmlSchemaPtr), kept
};

// Exit status for a failed check: 2 unreadable input, 3 rules or tool missing.
int pruef_status(const plat::Fehler& f);

// "Geprüft nach XRechnung 3.0: gültig" / "… ungültig (3 Fehler, 1 Warnung)", UTF-8.
std::string urteil_zeile(const Urteil& u);
// "Fehler  BR-16  text  (Ort: …)", UTF-8.
std::string befund_zeile(const Befund& b);

}  // namespace einvoice::pruefen
