#include "einvoice/lesbar/hybrid.h"

#include <fstream>
#include <iterator>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "einvoice/lesbar/anhaenge.h"
#include "einvoice/lesbar/codelisten.h"
#include "einvoice/lesbar/lesbar_pdf.h"

namespace einvoice::lesbar {
namespace {

std::string beginnt_nach(const std::string& s, const std::string& vor) {
  const auto i = s.find(vor);
  return i == std::string::npos ? "" : s.substr(i + vor.size());
}

std::optional<std::string> lies_profil() {
  std::ifstream in(kSrgbProfil, std::ios::binary);
  if (!in) return std::nullopt;
  std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() < 128 || b.substr(36, 4) != "acsp") return std::nullopt;
  return b;
}

}  // namespace

std::optional<HybridProfil> hybrid_profil(const std::string& s) {
  for (const char* vor :
       {"urn:xeinkauf.de:kosit:xrechnung_", "urn:xoev-de:kosit:standard:xrechnung_"}) {
    if (s.rfind("urn:cen.eu:en16931:2017#compliant#", 0) == 0 && s.find(vor) != std::string::npos) {
      std::string v = beginnt_nach(s, vor);
      if (v.empty()) v = "3.0";
      return HybridProfil{"XRECHNUNG", "xrechnung.xml", v};
    }
  }
  if (s == "urn:factur-x.eu:1p0:minimum") return HybridProfil{"MINIMUM", "factur-x.xml", "1.0"};
  if (s == "urn:factur-x.eu:1p0:basicwl") return HybridProfil{"BASIC WL", "factur-x.xml", "1.0"};
  if (s == "urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic")
    return HybridProfil{"BASIC", "factur-x.xml", "1.0"};
  if (s == "urn:cen.eu:en16931:2017") return HybridProfil{"EN 16931", "factur-x.xml", "1.0"};
  if (s == "urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended")
    return HybridProfil{"EXTENDED", "factur-x.xml", "1.0"};
  return std::nullopt;
}

namespace {

// The document information agrees with the XMP, entry by entry.
void setze_info(QPDF& q, const Dokumentangaben& d) {
  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(d.titel));
  info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(d.erzeuger));
  info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(d.hersteller));
  info.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdf_zeit(d.zeit)));
  info.replaceKey("/ModDate", QPDFObjectHandle::newString(pdf_zeit(d.zeit)));
  q.getTrailer().replaceKey("/Info", q.makeIndirectObject(info));
}

void setze_xmp(QPDF& q, const HybridProfil& profil, const Dokumentangaben& d) {
  QPDFObjectHandle xmp = QPDFObjectHandle::newStream(&q, hybrid_xmp(profil, d));
  xmp.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
  xmp.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
  q.getRoot().replaceKey("/Metadata", xmp);
}

// The output intent: the colours are sRGB, with the profile embedded.
void setze_farbprofil(QPDF& q, const std::string& icc) {
  QPDFObjectHandle profil_strom = QPDFObjectHandle::newStream(&q, icc);
  profil_strom.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
  QPDFObjectHandle absicht = QPDFObjectHandle::newDictionary();
  absicht.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
  absicht.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFA1"));
  absicht.replaceKey("/OutputConditionIdentifier",
                     QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
  absicht.replaceKey("/Info", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
  absicht.replaceKey("/RegistryName", QPDFObjectHandle::newString("http://www.color.org"));
  absicht.replaceKey("/DestOutputProfile", profil_strom);
  q.getRoot().replaceKey("/OutputIntents",
                         QPDFObjectHandle::newArray({q.makeIndirectObject(absicht)}));
}

// The invoice's XML as the associated file of the whole document.
void haenge_xml_an(QPDF& q, const std::string& xml, const HybridProfil& profil, std::time_t zeit) {
  auto datei = QPDFEFStreamObjectHelper::createEFStream(q, xml);
  datei.setSubtype("text/xml");
  datei.setModDate(pdf_zeit(zeit));
  auto dateiangabe = QPDFFileSpecObjectHelper::createFileSpec(q, profil.dateiname, datei);
  dateiangabe.setDescription("Elektronische Rechnung (" + profil.stufe + ")");
  dateiangabe.getObjectHandle().replaceKey("/AFRelationship",
                                           QPDFObjectHandle::newName("/Alternative"));
  QPDFEmbeddedFileDocumentHelper(q).replaceEmbeddedFile(profil.dateiname, dateiangabe);
  q.getRoot().replaceKey("/AF", QPDFObjectHandle::newArray({dateiangabe.getObjectHandle()}));
}

std::string pdf_text(QPDF& q) {
  QPDFWriter w(q);
  w.setOutputMemory();
  w.forcePDFVersion("1.7");
  w.setObjectStreamMode(qpdf_o_disable);
  w.setDeterministicID(true);
  w.write();
  std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
}

}  // namespace

Hybrid hybrid_pdf(const lesen::Rechnung& r, const std::string& xml, std::time_t zeit) {
  Hybrid h;
  if (r.syntax != lesen::Syntax::Cii) {
    h.fehler =
        std::string("Ein Hybrid nach ZUGFeRD/Factur-X trägt eine Rechnung in CII; diese ist ") +
        (r.syntax == lesen::Syntax::Ubl ? "in UBL 2.1." : "eine Rechnung nach ZUGFeRD 1.0.");
    return h;
  }
  const std::optional<HybridProfil> profil = hybrid_profil(r.spezifikation);
  if (!profil) {
    h.fehler = "Die Rechnung nennt kein Profil, das ein Hybrid tragen kann (Spezifikation „" +
               r.spezifikation + "“; erwartet wird XRechnung oder ein Factur-X-Profil).";
    return h;
  }
  const std::optional<std::string> icc = lies_profil();
  if (!icc) {
    h.fehler = std::string("Das sRGB-Farbprofil ") + kSrgbProfil +
               " fehlt oder ist kein ICC-Profil (Debian-Paket icc-profiles-free).";
    return h;
  }
  if (zeit == 0) zeit = std::time(nullptr);

  const std::string seiten = lesbares_pdf(r, true);
  try {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("seiten.pdf", seiten.data(), seiten.size());
    Dokumentangaben d;
    d.titel = (r.art.empty() ? "Rechnung" : rechnungsart(r.art)) + " " + r.nummer;
    d.erzeuger = "xrechnung";
    d.hersteller = "xrechnung (Qt, qpdf)";
    d.zeit = zeit;
    setze_info(q, d);
    setze_xmp(q, *profil, d);
    setze_farbprofil(q, *icc);
    haenge_xml_an(q, xml, *profil, zeit);
    bette_anhaenge_ein(q, r, zeit);
    h.pdf = pdf_text(q);
  } catch (const std::exception& e) {
    h.fehler =
        std::string("Das Hybrid-PDF konnte nicht zusammengesetzt werden (") + e.what() + ").";
  }
  return h;
}

}  // namespace einvoice::lesbar
