// Reading incoming invoices: the fixtures in testdaten/ (CII and UBL, several
// VAT rates, allowances and charges, credit notes, missing optional parts,
// non-ASCII names), hybrid PDFs, and what must be refused or read safely.
#include "einvoice/lesen/rechnung_lesen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "einvoice/lesen/anhang_inhalt.h"
#include "testing/dateien/temp_ordner.h"

namespace einvoice::lesen {
namespace {

namespace fs = std::filesystem;

fs::path testdaten(const std::string& name) {
  return fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten" / name;
}

std::string lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Rechnung gelesen(const std::string& name) {
  Gelesen g = lies_rechnung_datei(testdaten(name));
  EXPECT_EQ(g.fehler, "") << name;
  return g.rechnung.value_or(Rechnung{});
}

TEST(RechnungLesen, CiiWithSeveralRatesAllowancesAndReferences) {
  const Rechnung r = gelesen("cii_mehrere_saetze.xml");
  EXPECT_EQ(r.syntax, Syntax::Cii);
  EXPECT_EQ(r.nummer, "RE-2026-0815");
  EXPECT_EQ(r.art, "380");
  EXPECT_EQ(r.datum, "20260315");
  EXPECT_EQ(r.faellig, "20260329");
  EXPECT_EQ(r.kaeuferreferenz, "04011000-12345-34");
  EXPECT_EQ(r.bestellung, "BEST-4711");
  EXPECT_EQ(r.auftrag, "AUF-551");
  EXPECT_EQ(r.vertrag, "V-2025-17");
  EXPECT_EQ(r.projekt, "P-88");
  ASSERT_EQ(r.vorrechnungen.size(), 1u);
  EXPECT_EQ(r.vorrechnungen[0].nummer, "RE-2026-0700");
  EXPECT_EQ(r.vorrechnungen[0].datum, "20260201");
  ASSERT_EQ(r.notizen.size(), 2u);
  EXPECT_EQ(r.notizen[1].code, "REG");
  // Entities of the XML syntax itself are resolved; markup stays text.
  EXPECT_EQ(r.verkaeufer.name, "Blumenhaus Größe & Söhne GmbH");
  EXPECT_EQ(r.kaeufer.name, "Bestattungshaus Lindenhof <b>fett</b> & Co. KG");
  EXPECT_EQ(r.verkaeufer.handelsname, "Blumen Größe");
  EXPECT_EQ(r.verkaeufer.ust_id, "DE123456789");
  EXPECT_EQ(r.verkaeufer.steuernummer, "66/123/45678");
  EXPECT_EQ(r.verkaeufer.registernr.wert, "HRB 12345");
  EXPECT_EQ(r.verkaeufer.kontakt.name, "Zoë Größe");
  EXPECT_EQ(r.verkaeufer.elektronische_adresse.schema, "EM");
  EXPECT_EQ(r.verkaeufer.anschrift.zeile2, "Hinterhaus");
  EXPECT_EQ(r.lieferung.name, "Trauerhalle Hasefriedhof");
  EXPECT_EQ(r.lieferung.datum, "20260314");
  ASSERT_EQ(r.positionen.size(), 4u);
  EXPECT_EQ(r.positionen[1].einheit, "HUR");
  ASSERT_EQ(r.positionen[1].abschlaege_zuschlaege.size(), 1u);
  EXPECT_FALSE(r.positionen[1].abschlaege_zuschlaege[0].zuschlag);
  EXPECT_EQ(r.positionen[1].abschlaege_zuschlaege[0].prozent, "5");
  EXPECT_TRUE(r.positionen[0].abschlaege_zuschlaege[0].zuschlag);
  EXPECT_EQ(r.positionen[2].bruttopreis, "1.50");
  EXPECT_EQ(r.positionen[2].preisnachlass, "0.30");
  EXPECT_EQ(r.positionen[3].standard_nr.schema, "0160");
  EXPECT_EQ(r.positionen[3].von, "20260301");
  EXPECT_EQ(r.positionen[3].merkmale.at(0).wert, "40 Stunden");
  ASSERT_EQ(r.steuern.size(), 2u);
  EXPECT_EQ(r.steuern[1].satz, "7");
  EXPECT_EQ(r.steuern[1].betrag, "10.50");
  ASSERT_EQ(r.abschlaege_zuschlaege.size(), 2u);
  EXPECT_TRUE(r.abschlaege_zuschlaege[1].zuschlag);
  EXPECT_EQ(r.abschlaege_zuschlaege[1].satz, "19");
  EXPECT_EQ(r.summen.netto, "453.25");
  EXPECT_EQ(r.summen.steuer, "68.12");
  EXPECT_EQ(r.summen.vorausbezahlt, "21.37");
  EXPECT_EQ(r.summen.faellig, "500.00");
  ASSERT_EQ(r.zahlung.konten.size(), 1u);
  EXPECT_EQ(r.zahlung.konten[0].iban, "DE02120300000000202051");
  EXPECT_EQ(r.zahlung.konten[0].bic, "BYLADEM1001");
  EXPECT_EQ(r.zahlung.verwendungszweck, "RE-2026-0815");
  ASSERT_EQ(r.anhaenge.size(), 2u);
  EXPECT_TRUE(r.anhaenge[0].eingebettet);
  EXPECT_EQ(r.anhaenge[0].dateiname, "lieferschein.pdf");
  EXPECT_EQ(r.anhaenge[1].uri, "https://blumen-groesse.example/fotos/kranz.jpg");
}

TEST(RechnungLesen, UblInvoiceWithPayeeRepresentativeAndExemption) {
  const Rechnung r = gelesen("ubl_rechnung.xml");
  EXPECT_EQ(r.syntax, Syntax::Ubl);
  EXPECT_EQ(r.nummer, "ST-2026-042");
  EXPECT_EQ(r.datum, "2026-04-02");
  ASSERT_EQ(r.notizen.size(), 2u);
  EXPECT_EQ(r.notizen[0].code, "AAI");
  EXPECT_EQ(r.notizen[0].text, "Grabmal für die Grabstätte Feld 7, Reihe 3");
  EXPECT_EQ(r.notizen[1].code, "");
  EXPECT_EQ(r.verkaeufer.name, "Steinmetzbetrieb Öztürk GmbH");
  EXPECT_EQ(r.verkaeufer.handelsname, "Steinmetz Öztürk");
  EXPECT_EQ(r.verkaeufer.steuernummer, "337/5012/3456");
  EXPECT_EQ(r.verkaeufer.kontakt.name, "Ayşe Öztürk");
  EXPECT_EQ(r.kaeufer.elektronische_adresse.schema, "0204");
  EXPECT_EQ(r.zahlungsempfaenger.name, "Factoring Nord GmbH");
  EXPECT_EQ(r.steuervertreter.ust_id, "DE444555666");
  EXPECT_EQ(r.zahlung.glaeubiger_id, "DE98ZZZ09999999999");
  EXPECT_EQ(r.zahlung.text, "SEPA-Überweisung");
  EXPECT_EQ(r.objekt, "OBJ-7-3");
  EXPECT_EQ(r.lieferung.ort.wert, "4000001000005");
  ASSERT_EQ(r.steuern.size(), 3u);
  EXPECT_EQ(r.steuern[2].kategorie, "E");
  EXPECT_EQ(r.steuern[2].befreiungsgrund, "Friedhofsgebühr, durchlaufender Posten");
  EXPECT_EQ(r.summen.rundung, "0.41");
  EXPECT_EQ(r.summen.faellig, "2224.00");
  ASSERT_EQ(r.positionen.size(), 5u);
  EXPECT_EQ(r.positionen[1].abschlaege_zuschlaege.at(0).betrag, "20.00");
  EXPECT_EQ(r.positionen[2].menge, "0.8");
  EXPECT_EQ(r.positionen[2].einheit, "MTQ");
  EXPECT_EQ(r.positionen[4].kategorie, "E");
}

TEST(RechnungLesen, CreditNotesAndMissingOptionalParts) {
  const Rechnung ubl = gelesen("ubl_gutschrift.xml");
  EXPECT_EQ(ubl.art, "381");
  EXPECT_EQ(ubl.projekt, "P-50");
  ASSERT_EQ(ubl.positionen.size(), 1u);
  EXPECT_EQ(ubl.positionen[0].menge, "1");
  EXPECT_EQ(ubl.vorrechnungen.at(0).nummer, "ST-2026-042");

  const Rechnung cii = gelesen("cii_gutschrift_minimal.xml");
  EXPECT_EQ(cii.art, "381");
  EXPECT_EQ(cii.waehrung, "CHF");
  EXPECT_EQ(cii.steuern.at(0).kategorie, "AE");
  EXPECT_EQ(cii.steuern.at(0).befreiungsgrund, "");
  EXPECT_TRUE(cii.zahlung.konten.empty());
  EXPECT_EQ(cii.faellig, "");
  EXPECT_EQ(cii.kaeufer.anschrift.ort, "");
}

// The lines of a line as "id[sub,sub[subsub]]", depth first.
std::string baum(const std::vector<Position>& liste) {
  std::string r;
  for (const Position& p : liste) {
    if (!r.empty()) r += ",";
    r += p.id;
    if (!p.unterpositionen.empty()) r += "[" + baum(p.unterpositionen) + "]";
  }
  return r;
}

std::string drittzahlungen(const Rechnung& r) {
  std::string s;
  for (const Drittzahlung& d : r.drittzahlungen)
    s += d.art + "|" + d.betrag + "|" + d.beschreibung + ";";
  return s;
}

// The XRechnung extension's content in UBL: lines made of sub-lines (at any
// depth, in invoices and credit notes) and payments to third parties.
TEST(RechnungLesen, SubLinesAndThirdPartyPayments) {
  const std::string rechnung = lies(testdaten("ubl_unterpositionen.xml"));
  // The same invoice as a credit note: its lines are credit note lines.
  std::string gutschrift = rechnung;
  for (const auto& [alt, neu] :
       std::vector<std::pair<std::string, std::string>>{{"SubInvoiceLine", "SubCreditNoteLine"},
                                                        {"InvoiceLine", "CreditNoteLine"},
                                                        {"InvoicedQuantity", "CreditedQuantity"},
                                                        {"InvoiceTypeCode", "CreditNoteTypeCode"},
                                                        {"<Invoice ", "<CreditNote "},
                                                        {"</Invoice>", "</CreditNote>"},
                                                        {"Invoice-2", "CreditNote-2"}}) {
    for (auto i = gutschrift.find(alt); i != std::string::npos; i = gutschrift.find(alt, i)) {
      gutschrift.replace(i, alt.size(), neu);
      i += neu.size();
    }
  }
  const std::string baum_soll =
      "1[1.1,1.2,1.3[1.3.1,1.3.2]],Zeitschrift,"
      "urn:bestattung:leistung:2026:grabpflege-jahresvertrag";
  const std::string zahlungen_soll =
      "Friedhofsgebühr|19.96|Grabnutzung an die Friedhofsverwaltung;"
      "Standesamt|10.00|Sterbeurkunde;";
  struct Fall {
    std::string name, xml, baum, zahlungen;
  };
  const std::vector<Fall> faelle = {
      {"Rechnung", rechnung, baum_soll, zahlungen_soll},
      {"Gutschrift", gutschrift, baum_soll, zahlungen_soll},
      {"ohne Erweiterung", lies(testdaten("ubl_rechnung.xml")), "1,2,3,4,5", ""},
  };
  for (const Fall& f : faelle) {
    Gelesen g = lies_rechnung(f.xml, f.name);
    ASSERT_TRUE(g.rechnung) << f.name << ": " << g.fehler;
    EXPECT_EQ(baum(g.rechnung->positionen), f.baum) << f.name;
    EXPECT_EQ(drittzahlungen(*g.rechnung), f.zahlungen) << f.name;
  }
  // A sub-line carries what a line carries.
  const Rechnung r = *lies_rechnung(gutschrift, "Gutschrift").rechnung;
  const Position& versorgung = r.positionen.at(0).unterpositionen.at(2);
  EXPECT_EQ(versorgung.name, "Versorgung der Verstorbenen");
  EXPECT_EQ(versorgung.nettobetrag, "40.00");
  EXPECT_EQ(versorgung.unterpositionen.at(1).name, "Einkleidung mit Totenhemd");
  EXPECT_EQ(versorgung.unterpositionen.at(1).menge, "1");
  EXPECT_EQ(versorgung.unterpositionen.at(1).satz, "19");
  EXPECT_EQ(r.summen.faellig, "375.06");
}

// ZUGFeRD 1.0 in each of its profiles: the same model, every field its
// profile carries.
TEST(RechnungLesen, Zugferd1InEachProfile) {
  const Rechnung c = gelesen("zugferd1_comfort.xml");
  EXPECT_EQ(c.syntax, Syntax::Zugferd1);
  EXPECT_EQ(c.spezifikation, "urn:ferd:CrossIndustryDocument:invoice:1p0:comfort");
  EXPECT_EQ(c.nummer, "ST-2019-0412");
  EXPECT_EQ(c.art, "380");
  EXPECT_EQ(c.datum, "20190412");
  EXPECT_EQ(c.faellig, "20190512");
  ASSERT_EQ(c.notizen.size(), 2u);
  EXPECT_EQ(c.notizen[1].code, "REG");
  EXPECT_EQ(c.kaeuferreferenz, "LH-7");
  EXPECT_EQ(c.bestellung, "BEST-2019-88");
  EXPECT_EQ(c.vertrag, "RV-12");
  EXPECT_EQ(c.lieferschein, "LS-3301");
  EXPECT_EQ(c.lieferung.datum, "20190410");
  EXPECT_EQ(c.verkaeufer.name, "Steinmetzbetrieb Kühn & Partner");
  EXPECT_EQ(c.verkaeufer.kennungen.at(0).wert, "4000001123452");
  EXPECT_EQ(c.verkaeufer.kennungen.at(0).schema, "0088");
  EXPECT_EQ(c.verkaeufer.kontakt.name, "Jörn Kühn");
  EXPECT_EQ(c.verkaeufer.kontakt.email, "buero@kuehn-stein.example");
  EXPECT_EQ(c.verkaeufer.anschrift.ort, "Lübeck");
  EXPECT_EQ(c.verkaeufer.ust_id, "DE998877665");
  EXPECT_EQ(c.verkaeufer.steuernummer, "22/815/08154");
  EXPECT_EQ(c.kaeufer.kennungen.at(0).wert, "K-4711");
  EXPECT_EQ(c.waehrung, "EUR");
  EXPECT_EQ(c.zahlung.code, "58");
  EXPECT_EQ(c.zahlung.verwendungszweck, "ST-2019-0412");
  ASSERT_EQ(c.zahlung.konten.size(), 1u);
  EXPECT_EQ(c.zahlung.konten[0].iban, "DE02120300000000202051");
  EXPECT_EQ(c.zahlung.konten[0].bic, "BYLADEM1001");
  EXPECT_EQ(c.zahlung.bedingungen, "Zahlbar innerhalb von 30 Tagen ohne Abzug.");
  ASSERT_EQ(c.steuern.size(), 2u);
  EXPECT_EQ(c.steuern[1].satz, "7.00");
  EXPECT_EQ(c.steuern[1].betrag, "7.00");
  ASSERT_EQ(c.abschlaege_zuschlaege.size(), 2u);
  EXPECT_FALSE(c.abschlaege_zuschlaege[0].zuschlag);
  EXPECT_EQ(c.abschlaege_zuschlaege[0].satz, "19.00");
  EXPECT_TRUE(c.abschlaege_zuschlaege[1].zuschlag);  // the freight, a service charge
  EXPECT_EQ(c.abschlaege_zuschlaege[1].grund, "Anlieferung zum Friedhof");
  EXPECT_EQ(c.abschlaege_zuschlaege[1].betrag, "50.00");
  EXPECT_EQ(c.summen.netto, "2000.00");
  EXPECT_EQ(c.summen.steuer, "368.00");
  EXPECT_EQ(c.summen.vorausbezahlt, "368.00");
  EXPECT_EQ(c.summen.faellig, "2000.00");
  ASSERT_EQ(c.positionen.size(), 2u);
  EXPECT_EQ(c.positionen[0].notiz, "Inschrift nach Vorlage vom 02.04.");
  EXPECT_EQ(c.positionen[0].verkaeufer_nr, "GS-114");
  EXPECT_EQ(c.positionen[0].beschreibung, "Stele 90 × 45 cm");
  EXPECT_EQ(c.positionen[0].nettopreis, "1900.00");
  EXPECT_EQ(c.positionen[0].basismenge, "1");
  EXPECT_EQ(c.positionen[0].menge, "1.0000");
  EXPECT_EQ(c.positionen[0].satz, "19.00");
  EXPECT_EQ(c.positionen[1].einheit, "H87");
  EXPECT_EQ(c.positionen[1].nettobetrag, "100.00");

  const Rechnung b = gelesen("zugferd1_basic.xml");
  EXPECT_EQ(b.syntax, Syntax::Zugferd1);
  EXPECT_EQ(b.nummer, "B-17");
  EXPECT_EQ(b.steuern.at(0).satz, "7");
  EXPECT_EQ(b.summen.brutto, "85.60");
  EXPECT_EQ(b.summen.faellig, "");
  ASSERT_EQ(b.positionen.size(), 1u);
  EXPECT_EQ(b.positionen[0].name, "Kranz Tanne");
  EXPECT_EQ(b.positionen[0].menge, "4");

  const Rechnung e = gelesen("zugferd1_extended.xml");
  EXPECT_EQ(e.art, "381");
  EXPECT_EQ(e.auftrag, "AB-77");
  ASSERT_EQ(e.anhaenge.size(), 1u);
  EXPECT_EQ(e.anhaenge[0].kennung, "Aufmaß 3");
  EXPECT_FALSE(e.anhaenge[0].eingebettet);
  EXPECT_EQ(e.versandanzeige, "VA-5");
  EXPECT_EQ(e.lieferung.name, "Kapelle am Hasefriedhof");
  EXPECT_EQ(e.lieferung.anschrift.ort, "Osnabrück");
  EXPECT_EQ(e.zeitraum_von, "20200601");
  EXPECT_EQ(e.zeitraum_bis, "20200630");
  EXPECT_EQ(e.zahlung.bedingungen,
            "Gutschrift wird verrechnet.\n"
            "Skonto 2.00 % bei Zahlung binnen 10 Tagen (Basis 238.00, Betrag 4.76)");
  const Position& p = e.positionen.at(0);
  EXPECT_EQ(p.id, "10");
  EXPECT_EQ(p.bestellposition, "3");
  EXPECT_EQ(p.bruttopreis, "220.00");
  EXPECT_EQ(p.preisnachlass, "20.00");
  EXPECT_EQ(p.nettopreis, "200.00");
  EXPECT_EQ(p.von, "20200601");
  EXPECT_EQ(p.standard_nr.schema, "0160");
  EXPECT_EQ(p.merkmale.at(0).name, "Holzart");
  EXPECT_EQ(p.merkmale.at(0).wert, "Eiche");
  EXPECT_EQ(p.klassifikationen.at(0).wert, "S-1");
  EXPECT_EQ(p.herkunft, "DE");
}

TEST(RechnungLesen, AttachmentsAreDecodedWithinTheirBounds) {
  struct Fall {
    std::string text;
    std::optional<std::string> bytes;
  };
  const std::vector<Fall> faelle = {
      {"JVBERi0xLjQKJSBsZWVyCg==", "%PDF-1.4\n% leer\n"},
      {" SGFs\r\n bG8= ", "Hallo"},
      {"SGFsbG8", "Hallo"},  // padding left out
      {"", ""},
      {"SGFs*G8=", std::nullopt},
      {"SGFsbG8=QQ==", std::nullopt},  // data after the padding
      {"Q", std::nullopt},
  };
  for (const Fall& f : faelle) EXPECT_EQ(base64(f.text), f.bytes) << f.text;

  const Rechnung cii = gelesen("cii_mehrere_saetze.xml");
  const Rechnung ubl = gelesen("ubl_rechnung.xml");
  EXPECT_EQ(cii.anhaenge.at(0).inhalt, "%PDF-1.4\n% leer\n");
  EXPECT_EQ(ubl.anhaenge.at(0).inhalt, std::string("\x89PNG\r\n\x1a\n", 8));

  // One attachment more than the bound, one that is no Base64: listed, not taken.
  std::string xml = lies(testdaten("cii_mehrere_saetze.xml"));
  const std::string anlage =
      "<ram:AdditionalReferencedDocument><ram:IssuerAssignedID>A</ram:IssuerAssignedID>"
      "<ram:TypeCode>916</ram:TypeCode><ram:AttachmentBinaryObject mimeCode=\"text/plain\" "
      "filename=\"a.txt\">QQ==</ram:AttachmentBinaryObject></ram:AdditionalReferencedDocument>";
  std::string viele = anlage;
  viele.replace(viele.find("QQ=="), 4, "Q!==");
  for (std::size_t i = 0; i < kHoechstensAnhaenge; ++i) viele += anlage;
  const std::size_t vor = xml.find("<ram:AdditionalReferencedDocument>");
  ASSERT_NE(vor, std::string::npos);
  xml.insert(vor, viele);
  Gelesen g = lies_rechnung(xml, "viele.xml");
  ASSERT_TRUE(g.rechnung) << g.fehler;
  const std::vector<Anhang>& a = g.rechnung->anhaenge;
  ASSERT_EQ(a.size(), kHoechstensAnhaenge + 3);  // and the fixture's delivery note and photo
  EXPECT_EQ(a[0].nicht_gelesen, "kein gültiges Base64");
  EXPECT_EQ(a[1].inhalt, "A");
  EXPECT_EQ(a[kHoechstensAnhaenge].inhalt, "A");
  EXPECT_EQ(a[kHoechstensAnhaenge + 1].dateiname, "lieferschein.pdf");
  EXPECT_EQ(a[kHoechstensAnhaenge + 1].inhalt, "");
  EXPECT_EQ(a[kHoechstensAnhaenge + 1].nicht_gelesen, "mehr als 50 Anlagen");
}

// A hybrid PDF: the invoice is found among the embedded files by its name,
// whatever else the PDF carries.
std::string pdf_mit(const std::vector<std::pair<std::string, std::string>>& dateien) {
  QPDF q;
  q.emptyPDF();
  QPDFEmbeddedFileDocumentHelper efdh(q);
  for (const auto& [name, inhalt] : dateien) {
    auto ef = QPDFEFStreamObjectHelper::createEFStream(q, inhalt);
    ef.setSubtype("text/xml");
    efdh.replaceEmbeddedFile(name, QPDFFileSpecObjectHelper::createFileSpec(q, name, ef));
  }
  QPDFWriter w(q);
  w.setOutputMemory();
  w.write();
  auto puffer = w.getBufferSharedPointer();
  return {reinterpret_cast<const char*>(puffer->getBuffer()), puffer->getSize()};
}

TEST(RechnungLesen, HybridPdfCarriesTheInvoice) {
  const std::string cii = lies(testdaten("cii_mehrere_saetze.xml"));
  const std::string ubl = lies(testdaten("ubl_rechnung.xml"));
  const std::string notiz = "<?xml version=\"1.0\"?><notiz>kein Beleg</notiz>";

  Gelesen g = lies_rechnung(pdf_mit({{"anmerkung.xml", notiz}, {"factur-x.xml", cii}}), "a.pdf");
  ASSERT_EQ(g.fehler, "");
  EXPECT_EQ(g.rechnung->nummer, "RE-2026-0815");
  EXPECT_EQ(g.anhang, "factur-x.xml");
  EXPECT_EQ(g.xml, cii);

  g = lies_rechnung(pdf_mit({{"anmerkung.xml", notiz}, {"beleg.xml", ubl}}), "b.pdf");
  ASSERT_EQ(g.fehler, "");
  EXPECT_EQ(g.rechnung->nummer, "ST-2026-042");

  // ZUGFeRD 1.0 carries its invoice as ZUGFeRD-invoice.xml.
  const std::string ferd = lies(testdaten("zugferd1_comfort.xml"));
  g = lies_rechnung(pdf_mit({{"ZUGFeRD-invoice.xml", ferd}}), "z.pdf");
  ASSERT_EQ(g.fehler, "");
  EXPECT_EQ(g.rechnung->syntax, Syntax::Zugferd1);
  EXPECT_EQ(g.rechnung->nummer, "ST-2019-0412");
  EXPECT_EQ(g.anhang, "ZUGFeRD-invoice.xml");

  struct Fall {
    std::string pdf, meldung;
  };
  const std::vector<Fall> ohne = {
      {pdf_mit({}), "ist ein PDF ohne eingebettete Rechnung in CII oder UBL 2.1 (es trägt keine"},
      {pdf_mit({{"anmerkung.xml", notiz}}),
       "in CII oder UBL 2.1: Die eingebettete Datei „anmerkung.xml“ ist keine Rechnung in CII oder "
       "UBL 2.1 (Wurzelelement „notiz“ ohne Namensraum)."},
      // A damaged invoice inside a PDF: the XML error with line and column, as for the bare file.
      {pdf_mit({{"anmerkung.xml", notiz},
                {"factur-x.xml", "<?xml version=\"1.0\"?>\n<rsm:Cross>\n  <a></b>"}}),
       "Die eingebettete Datei „factur-x.xml“ ist kein wohlgeformtes XML (Zeile 3, Spalte "},
      {"%PDF-1.7\nnichts als Rauschen\n", "ist beschädigt oder verschlüsselt"},
      // An entry in the list of embedded files that is no embedded file at all (null).
      {"%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names "
       "[(factur-x.xml) null] >> >> >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\n"
       "endobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n",
       "ist ein PDF ohne eingebettete Rechnung"},
  };
  // What the PDF library would print about the damage it reads past stays
  // out of standard error: the message says it (a window's user sees no
  // console, and a program's output must not be cluttered).
  ::testing::internal::CaptureStderr();
  for (const Fall& f : ohne) {
    g = lies_rechnung(f.pdf, "/tmp/c.pdf");
    EXPECT_FALSE(g.rechnung);
    EXPECT_NE(g.fehler.find("„/tmp/c.pdf“"), std::string::npos) << g.fehler;
    EXPECT_NE(g.fehler.find(f.meldung), std::string::npos) << g.fehler;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(RechnungLesen, WhatIsNoInvoiceGivesAMessageNamingTheFile) {
  struct Fall {
    const char* name;
    std::string bytes;
    const char* meldung;
  };
  const std::vector<Fall> faelle = {
      {"leer", "  \n", "ist leer"},
      {"kein XML", "Sehr geehrte Damen und Herren",
       "ist kein wohlgeformtes XML (Zeile 1, Spalte 1:"},
      {"abgebrochen", "<rsm:CrossIndustryInvoice xmlns:rsm=\"x\"><a>",
       "ist kein wohlgeformtes XML"},
      {"fremdes XML", "<html><body>Rechnung</body></html>",
       "ist keine Rechnung in CII oder UBL 2.1 (Wurzelelement „html“ ohne Namensraum)"},
      {"falscher Namensraum", "<Invoice xmlns=\"urn:example:invoice\"/>",
       "(Wurzelelement „Invoice“ im Namensraum „urn:example:invoice“)"},
  };
  for (const Fall& f : faelle) {
    Gelesen g = lies_rechnung(f.bytes, "eingang/r.xml");
    EXPECT_FALSE(g.rechnung) << f.name;
    EXPECT_NE(g.fehler.find("Die Datei „eingang/r.xml“"), std::string::npos) << f.name << g.fehler;
    EXPECT_NE(g.fehler.find(f.meldung), std::string::npos) << f.name << ": " << g.fehler;
  }
}

TEST(RechnungLesen, FilesTooLargeOrMissingAreRefusedBeforeReading) {
  bt::test::TempOrdner ordner;
  const fs::path gross = fs::path(ordner.pfad()) / "gross.xml";
  { std::ofstream(gross) << "<a/>"; }
  fs::resize_file(gross, kGroessteDatei + 1);  // sparse: costs no disk
  Gelesen g = lies_rechnung_datei(gross);
  EXPECT_NE(g.fehler.find("ist zu groß (65 MB; gelesen werden höchstens 64 MB)"), std::string::npos)
      << g.fehler;
  g = lies_rechnung_datei(fs::path(ordner.pfad()) / "fehlt.xml");
  EXPECT_NE(g.fehler.find("kann nicht gelesen werden"), std::string::npos) << g.fehler;
  g = lies_rechnung_datei(fs::path(ordner.pfad()));
  EXPECT_NE(g.fehler.find("ist ein Ordner"), std::string::npos) << g.fehler;
}

// An invoice whose buyer name is a reference to an entity.
std::string mit_entitaet(const std::string& dtd, const std::string& bezug) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE rsm:CrossIndustryInvoice [" + dtd +
         "]>\n<rsm:CrossIndustryInvoice "
         "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
         "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
         "ReusableAggregateBusinessInformationEntity:100\"><rsm:ExchangedDocument><ram:ID>X-" +
         bezug + "-1</ram:ID></rsm:ExchangedDocument></rsm:CrossIndustryInvoice>";
}

TEST(RechnungLesen, EntitiesAndDtdsAreNeitherFetchedNorExpanded) {
  bt::test::TempOrdner ordner;
  const fs::path geheim = fs::path(ordner.pfad()) / "geheim.txt";
  { std::ofstream(geheim) << "GEHEIM"; }
  std::string lol = "<!ENTITY l0 \"lollollollollollollollollollol\">";
  for (int i = 1; i <= 9; ++i) {
    lol += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) lol += "&l" + std::to_string(i - 1) + ";";
    lol += "\">";
  }
  struct Fall {
    const char* name;
    std::string xml;
  };
  const std::vector<Fall> faelle = {
      {"external file entity",
       mit_entitaet("<!ENTITY x SYSTEM \"file://" + geheim.string() + "\">", "&x;")},
      {"external network entity", mit_entitaet("<!ENTITY x SYSTEM \"http://192.0.2.1/x\">", "&x;")},
      {"parameter entity",
       mit_entitaet("<!ENTITY % p SYSTEM \"file://" + geheim.string() + "\"> %p;", "")},
      {"internal entity", mit_entitaet("<!ENTITY x \"GEHEIM\">", "&x;")},
      {"billion laughs", mit_entitaet(lol, "&l9;")},
      {"external DTD",
       "<?xml version=\"1.0\"?><!DOCTYPE Invoice SYSTEM \"http://192.0.2.1/ubl.dtd\">"
       "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
       "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
       "<cbc:ID>X--1</cbc:ID></Invoice>"},
  };
  for (const Fall& f : faelle) {
    Gelesen g = lies_rechnung(f.xml, "r.xml");
    // Either read without the entity's content or refused; never its content.
    if (g.rechnung) {
      EXPECT_EQ(g.rechnung->nummer, "X--1") << f.name;
    } else {
      EXPECT_NE(g.fehler, "") << f.name;
    }
    EXPECT_EQ(g.fehler.find("GEHEIM"), std::string::npos) << f.name;
  }
}

}  // namespace
}  // namespace einvoice::lesen
