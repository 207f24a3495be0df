#include "einvoice/lesen/rechnung_lesen.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "einvoice/lesen/cii_lesen.h"
#include "einvoice/lesen/pdf_anhang.h"
#include "einvoice/lesen/ubl_lesen.h"
#include "einvoice/lesen/xml_dokument.h"

namespace einvoice::lesen {
namespace {

std::string in_zeichen(const std::string& name) { return "„" + name + "“"; }

std::string mb(std::size_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// The invoice in an XML text, or why there is none.
Gelesen lies_xml(std::string_view bytes, const std::string& wo) {
  Gelesen g;
  std::string grund;
  std::unique_ptr<XmlDokument> d = XmlDokument::lies(bytes, grund);
  if (!d) {
    g.fehler = wo + " ist kein wohlgeformtes XML (" + grund + ").";
    return g;
  }
  if (ist_cii(*d) || ist_zugferd1(*d)) {
    g.rechnung = lies_cii(*d);
  } else if (ist_ubl(*d)) {
    g.rechnung = lies_ubl(*d);
  } else {
    const std::string ns = XmlDokument::namensraum(d->wurzel());
    g.fehler = wo + " ist keine Rechnung in CII oder UBL 2.1 (Wurzelelement " +
               in_zeichen(XmlDokument::name(d->wurzel())) +
               (ns.empty() ? " ohne Namensraum" : " im Namensraum " + in_zeichen(ns)) + ").";
    return g;
  }
  g.xml.assign(bytes);
  return g;
}

}  // namespace

Gelesen lies_rechnung(std::string_view bytes, const std::string& anzeigename) {
  const std::string datei = "Die Datei " + in_zeichen(anzeigename);
  Gelesen g;
  if (bytes.size() > kGroessteDatei) {
    g.fehler = datei + " ist zu groß (" + mb(bytes.size()) + "; gelesen werden höchstens " +
               mb(kGroessteDatei) + ").";
    return g;
  }
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    g.fehler = datei + " ist leer.";
    return g;
  }
  if (!sieht_aus_wie_pdf(bytes)) return lies_xml(bytes, datei);

  std::string fehler;
  std::vector<PdfAnhang> anhaenge = xml_anhaenge(bytes, kGroessteDatei, fehler);
  if (!fehler.empty()) {
    g.fehler = datei + ": " + fehler + ".";
    return g;
  }
  // Why each embedded XML is no invoice, as precisely as for a file given bare.
  std::string gruende;
  for (PdfAnhang& a : anhaenge) {
    Gelesen x = lies_xml(a.inhalt, "Die eingebettete Datei " + in_zeichen(a.name));
    if (x.rechnung) {
      x.anhang = a.name;
      return x;
    }
    gruende += " " + x.fehler;
  }
  g.fehler = datei + " ist ein PDF ohne eingebettete Rechnung in CII oder UBL 2.1" +
             (anhaenge.empty() ? std::string(" (es trägt keine XML-Datei).") : ":" + gruende);
  return g;
}

Gelesen lies_rechnung_datei(const std::filesystem::path& datei) {
  const std::string name = datei.string();
  Gelesen g;
  std::error_code ec;
  if (std::filesystem::is_directory(datei, ec)) {
    g.fehler = "Die Datei " + in_zeichen(name) + " ist ein Ordner.";
    return g;
  }
  const auto groesse = std::filesystem::file_size(datei, ec);
  if (ec) {
    g.fehler =
        "Die Datei " + in_zeichen(name) + " kann nicht gelesen werden (" + ec.message() + ").";
    return g;
  }
  if (groesse > kGroessteDatei) {
    g.fehler = "Die Datei " + in_zeichen(name) + " ist zu groß (" + mb(groesse) +
               "; gelesen werden höchstens " + mb(kGroessteDatei) + ").";
    return g;
  }
  std::ifstream in(datei, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    g.fehler = "Die Datei " + in_zeichen(name) + " kann nicht gelesen werden.";
    return g;
  }
  return lies_rechnung(bytes, name);
}

}  // namespace einvoice::lesen
