/*
 * Produces the XMP packet of a hybrid PDF/A-3 invoice as one string, and formats an instant as
 * local time in both the XMP and the PDF date notation. hybrid_xmp fills a fixed template. Values
 * from Dokumentangaben and HybridProfil pass through xml_text, and the creation, modification and
 * metadata dates all come from one xmp_zeit call. eigenschaft writes each property description of
 * the fx extension schema. xmp_zeit and pdf_zeit share ortszeit, which supplies the broken-down
 * local time together with its UTC offset.
 */
#include "einvoice/lesbar/xmp.h"

#include <cstdio>

namespace einvoice::lesbar {
namespace {

// Escapes the characters that would end or break element text and drops control bytes below 0x20
// other than tab and newline, so a carriage return vanishes. It works byte by byte: UTF-8
// sequences pass unchanged because each of their bytes is at least 0x80. Example: "A&B\r" becomes
// "A&amp;B".
std::string xml_text(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') r += c;
    }
  }
  return r;
}

struct Zeit {
  std::tm tm{};
  long versatz = 0;  // seconds east of UTC
};

// tm_gmtoff is a POSIX extension of struct tm holding the offset in force at that instant, so
// summer and winter time yield different offsets.
Zeit ortszeit(std::time_t t) {
  Zeit z;
  localtime_r(&t, &z.tm);
  z.versatz = z.tm.tm_gmtoff;
  return z;
}

// Name and description are inserted unescaped; the only callers, in hybrid_xmp, pass fixed ASCII
// literals.
std::string eigenschaft(const char* name, const char* beschreibung) {
  return std::string(
             "            <rdf:li rdf:parseType=\"Resource\">\n"
             "              <pdfaProperty:name>") +
         name +
         "</pdfaProperty:name>\n"
         "              <pdfaProperty:valueType>Text</pdfaProperty:valueType>\n"
         "              <pdfaProperty:category>external</pdfaProperty:category>\n"
         "              <pdfaProperty:description>" +
         beschreibung +
         "</pdfaProperty:description>\n"
         "            </rdf:li>\n";
}

}  // namespace

std::string xmp_zeit(std::time_t t) {
  const Zeit z = ortszeit(t);
  // The sign comes from versatz and the digits from its absolute value, so an offset of -16200
  // seconds prints as -04:30 rather than with negative minutes.
  const long v = z.versatz < 0 ? -z.versatz : z.versatz;
  char b[64];
  std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", z.tm.tm_year + 1900,
                z.tm.tm_mon + 1, z.tm.tm_mday, z.tm.tm_hour, z.tm.tm_min, z.tm.tm_sec,
                z.versatz < 0 ? '-' : '+', v / 3600, (v % 3600) / 60);
  return b;
}

std::string pdf_zeit(std::time_t t) {
  const Zeit z = ortszeit(t);
  const long v = z.versatz < 0 ? -z.versatz : z.versatz;
  char b[64];
  // Same fields as xmp_zeit in the PDF form: a D: prefix, no separators, and an apostrophe after
  // the offset hours and after its minutes, so 3600 seconds east gives +01'00'.
  std::snprintf(b, sizeof b, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", z.tm.tm_year + 1900,
                z.tm.tm_mon + 1, z.tm.tm_mday, z.tm.tm_hour, z.tm.tm_min, z.tm.tm_sec,
                z.versatz < 0 ? '-' : '+', v / 3600, (v % 3600) / 60);
  return b;
}

std::string hybrid_xmp(const HybridProfil& p, const Dokumentangaben& d) {
  // One instant serves as creation, modification and metadata date, so the three always agree.
  const std::string zeit = xmp_zeit(d.zeit);
  std::string x =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "    <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
      "      <pdfaid:part>3</pdfaid:part>\n"
      "      <pdfaid:conformance>B</pdfaid:conformance>\n"
      "    </rdf:Description>\n"
      "    <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "      <dc:format>application/pdf</dc:format>\n"
      "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
      xml_text(d.titel) +
      "</rdf:li></rdf:Alt></dc:title>\n"
      "    </rdf:Description>\n"
      "    <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
      "      <xmp:CreatorTool>" +
      xml_text(d.erzeuger) +
      "</xmp:CreatorTool>\n"
      "      <xmp:CreateDate>" +
      zeit +
      "</xmp:CreateDate>\n"
      "      <xmp:ModifyDate>" +
      zeit +
      "</xmp:ModifyDate>\n"
      "      <xmp:MetadataDate>" +
      zeit +
      "</xmp:MetadataDate>\n"
      "    </rdf:Description>\n"
      "    <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
      "      <pdf:Producer>" +
      xml_text(d.hersteller) +
      "</pdf:Producer>\n"
      "    </rdf:Description>\n"
      "    <rdf:Description rdf:about=\"\"\n"
      "        xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\"\n"
      "        xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\"\n"
      "        xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
      "      <pdfaExtension:schemas>\n"
      "        <rdf:Bag>\n"
      "          <rdf:li rdf:parseType=\"Resource\">\n"
      "            <pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>\n"
      "            <pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#"
      "</pdfaSchema:namespaceURI>\n"
      "            <pdfaSchema:prefix>fx</pdfaSchema:prefix>\n"
      "            <pdfaSchema:property>\n"
      "              <rdf:Seq>\n";
  // Each fx element written further down needs its property description here; an fx element
  // without one would be undeclared in the extension schema.
  x += eigenschaft("DocumentFileName", "The name of the embedded XML document");
  x += eigenschaft("DocumentType",
                   "The type of the hybrid document in capital letters, e.g. INVOICE or ORDER");
  x += eigenschaft("Version",
                   "The actual version of the standard applying to the embedded XML document");
  x += eigenschaft("ConformanceLevel", "The conformance level of the embedded XML document");
  // DocumentType is always INVOICE; only the file name, version and conformance level vary, each
  // taken escaped from the profile.
  x += "              </rdf:Seq>\n"
       "            </pdfaSchema:property>\n"
       "          </rdf:li>\n"
       "        </rdf:Bag>\n"
       "      </pdfaExtension:schemas>\n"
       "    </rdf:Description>\n"
       "    <rdf:Description rdf:about=\"\" "
       "xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#\">\n"
       "      <fx:DocumentType>INVOICE</fx:DocumentType>\n"
       "      <fx:DocumentFileName>" +
       xml_text(p.dateiname) +
       "</fx:DocumentFileName>\n"
       "      <fx:Version>" +
       xml_text(p.version) +
       "</fx:Version>\n"
       "      <fx:ConformanceLevel>" +
       xml_text(p.stufe) +
       "</fx:ConformanceLevel>\n"
       "    </rdf:Description>\n"
       "  </rdf:RDF>\n"
       "</x:xmpmeta>\n"
       "<?xpacket end=\"w\"?>";
  return x;
}

}  // namespace einvoice::lesbar
