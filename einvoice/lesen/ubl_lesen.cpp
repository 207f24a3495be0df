// UBL 2.1 Invoice and CreditNote into the invoice model, with the element
// paths of the European invoice model's UBL binding.
#include "einvoice/lesen/ubl_lesen.h"

#include "einvoice/lesen/anhang_inhalt.h"

namespace einvoice::lesen {
namespace {

// The root namespaces; ist_ubl accepts a root only when its name and its namespace belong
// together, so a CreditNote element in the Invoice namespace is rejected.
constexpr const char* kInvoice = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr const char* kCreditNote = "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";
// Every path query in the reader uses the cac and cbc prefixes, which the constructor binds to
// these two URIs before any reading happens.
constexpr const char* kCac =
    "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
constexpr const char* kCbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// Builds one Rechnung from the document in a single pass; each private helper turns one node into
// a part of the model, and only partei checks its node for null before querying it.
class UblLeser {
 public:
  // Registers the prefixes on the caller's document itself, so the bindings stay on that
  // XmlDokument after the reader is gone.
  explicit UblLeser(XmlDokument& d) : d_(d) {
    d_.namensraum("cac", kCac);
    d_.namensraum("cbc", kCbc);
  }

  // The order of steps matters: zahlung scans the seller and payee identifiers, so it runs after
  // both parties are read, and steuern compares against the document and tax currencies, so those
  // are read first.
  Rechnung lies() {
    Rechnung r;
    r.syntax = Syntax::Ubl;
    XmlKnoten* w = d_.wurzel();
    r.prozess = t(w, "cbc:ProfileID");
    r.spezifikation = t(w, "cbc:CustomizationID");
    r.nummer = t(w, "cbc:ID");
    r.datum = t(w, "cbc:IssueDate");
    r.faellig = t(w, "cbc:DueDate");
    // The union path lets one reader serve both root types; lines and line quantities are matched
    // the same way.
    r.art = t(w, "cbc:InvoiceTypeCode | cbc:CreditNoteTypeCode");
    // Each note goes through notiz, which splits off an optional subject code.
    for (XmlKnoten* n : d_.knoten(w, "cbc:Note"))
      r.notizen.push_back(notiz(XmlDokument::text_von(n)));
    r.steuerdatum = t(w, "cbc:TaxPointDate");
    r.waehrung = t(w, "cbc:DocumentCurrencyCode");
    r.steuerwaehrung = t(w, "cbc:TaxCurrencyCode");
    r.kontierung = t(w, "cbc:AccountingCost");
    r.kaeuferreferenz = t(w, "cbc:BuyerReference");
    r.zeitraum_von = t(w, "cac:InvoicePeriod/cbc:StartDate");
    r.zeitraum_bis = t(w, "cac:InvoicePeriod/cbc:EndDate");
    r.bestellung = t(w, "cac:OrderReference/cbc:ID");
    r.auftrag = t(w, "cac:OrderReference/cbc:SalesOrderID");
    // Each preceding-invoice reference becomes an (ID, IssueDate) pair, and any number of them is
    // kept.
    for (XmlKnoten* v : d_.knoten(w, "cac:BillingReference/cac:InvoiceDocumentReference")) {
      r.vorrechnungen.push_back({t(v, "cbc:ID"), t(v, "cbc:IssueDate")});
    }
    r.versandanzeige = t(w, "cac:DespatchDocumentReference/cbc:ID");
    r.wareneingang = t(w, "cac:ReceiptDocumentReference/cbc:ID");
    r.ausschreibung = t(w, "cac:OriginatorDocumentReference/cbc:ID");
    r.vertrag = t(w, "cac:ContractDocumentReference/cbc:ID");
    r.projekt = t(w, "cac:ProjectReference/cbc:ID");
    // This runs after projekt is set, so a reference with type code 50 replaces the
    // ProjectReference ID; type 130 fills objekt, and every other code becomes an attachment.
    for (XmlKnoten* a : d_.knoten(w, "cac:AdditionalDocumentReference")) anhang(a, r);
    r.verkaeufer = partei(d_.erster(w, "cac:AccountingSupplierParty/cac:Party"));
    r.kaeufer = partei(d_.erster(w, "cac:AccountingCustomerParty/cac:Party"));
    // partei returns an empty Partei when erster finds no node, so an optional party that is
    // absent stays default-constructed.
    r.zahlungsempfaenger = partei(d_.erster(w, "cac:PayeeParty"));
    r.steuervertreter = partei(d_.erster(w, "cac:TaxRepresentativeParty"));
    lieferung(d_.erster(w, "cac:Delivery"), r);
    zahlung(w, r);
    for (XmlKnoten* z : d_.knoten(w, "cac:AllowanceCharge")) {
      r.abschlaege_zuschlaege.push_back(abschlag_zuschlag(z));
    }
    steuern(w, r);
    // Totals are stored as the document's text, not as parsed numbers, so their formatting is
    // kept.
    XmlKnoten* s = d_.erster(w, "cac:LegalMonetaryTotal");
    r.summen.positionen = t(s, "cbc:LineExtensionAmount");
    r.summen.netto = t(s, "cbc:TaxExclusiveAmount");
    r.summen.brutto = t(s, "cbc:TaxInclusiveAmount");
    r.summen.abschlaege = t(s, "cbc:AllowanceTotalAmount");
    r.summen.zuschlaege = t(s, "cbc:ChargeTotalAmount");
    r.summen.vorausbezahlt = t(s, "cbc:PrepaidAmount");
    r.summen.rundung = t(s, "cbc:PayableRoundingAmount");
    r.summen.faellig = t(s, "cbc:PayableAmount");
    // Each prepaid payment becomes (ID, paid amount, instruction ID).
    for (XmlKnoten* z : d_.knoten(w, "cac:PrepaidPayment")) {
      r.drittzahlungen.push_back(
          {t(z, "cbc:ID"), t(z, "cbc:PaidAmount"), t(z, "cbc:InstructionID")});
    }
    // Lines keep document order; position recurses into their sub-lines.
    for (XmlKnoten* p : d_.knoten(w, "cac:InvoiceLine | cac:CreditNoteLine")) {
      r.positionen.push_back(position(p));
    }
    return r;
  }

 private:
  std::string t(XmlKnoten* k, const std::string& pfad) { return d_.text(k, pfad); }
  // Pairs the element text with its schemeID attribute; for example, an identifier with schemeID
  // "SEPA" gives schema "SEPA", and that is what zahlung looks for.
  Kennung kennung(XmlKnoten* k) {
    return {XmlDokument::text_von(k), XmlDokument::attribut(k, "schemeID")};
  }

  // A note may start with its subject code between hashes: "#AAI#text".
  static Notiz notiz(const std::string& s) {
    // For "#AAI#Text", find returns 4, so the code is "AAI" and the text is "Text"; for "#ABCD#x"
    // the second hash is at 5, so the whole string stays text with an empty code. "##x" gives an
    // empty code and the text "x".
    if (s.size() > 2 && s[0] == '#') {
      const auto ende = s.find('#', 1);
      if (ende != std::string::npos && ende <= 4)
        return {s.substr(1, ende - 1), s.substr(ende + 1)};
    }
    return {"", s};
  }

  // The brace order must match Anschrift's member order: street, additional street, address line,
  // postal zone, city, subdivision, country code.
  Anschrift anschrift(XmlKnoten* a) {
    return {t(a, "cbc:StreetName"),
            t(a, "cbc:AdditionalStreetName"),
            t(a, "cac:AddressLine/cbc:Line"),
            t(a, "cbc:PostalZone"),
            t(a, "cbc:CityName"),
            t(a, "cbc:CountrySubentity"),
            t(a, "cac:Country/cbc:IdentificationCode")};
  }

  Partei partei(XmlKnoten* p) {
    Partei r;
    if (!p) return r;
    r.elektronische_adresse = kennung(d_.erster(p, "cbc:EndpointID"));
    for (XmlKnoten* k : d_.knoten(p, "cac:PartyIdentification/cbc:ID"))
      r.kennungen.push_back(kennung(k));
    r.handelsname = t(p, "cac:PartyName/cbc:Name");
    r.anschrift = anschrift(d_.erster(p, "cac:PostalAddress"));
    // A tax scheme ID of "VAT" fills ust_id, and any other scheme fills steuernummer; if several
    // of one kind are present, the later one overwrites the earlier.
    for (XmlKnoten* s : d_.knoten(p, "cac:PartyTaxScheme")) {
      const std::string id = t(s, "cbc:CompanyID");
      if (t(s, "cac:TaxScheme/cbc:ID") == "VAT") {
        r.ust_id = id;
      } else {
        r.steuernummer = id;
      }
    }
    XmlKnoten* org = d_.erster(p, "cac:PartyLegalEntity");
    r.name = t(org, "cbc:RegistrationName");
    r.registernr = kennung(d_.erster(org, "cbc:CompanyID"));
    r.rechtliches = t(org, "cbc:CompanyLegalForm");
    // Payee and tax representative carry their name as party name only.
    if (r.name.empty()) {
      // This also applies to a seller or buyer without a RegistrationName, whose party name then
      // moves from handelsname into name.
      r.name = r.handelsname;
      r.handelsname.clear();
    }
    XmlKnoten* k = d_.erster(p, "cac:Contact");
    r.kontakt = {t(k, "cbc:Name"), t(k, "cbc:Telephone"), t(k, "cbc:ElectronicMail")};
    return r;
  }

  // Type code 130 sets the invoiced object and type 50 the project; both return early, so neither
  // becomes an attachment.
  void anhang(XmlKnoten* a, Rechnung& r) {
    const std::string art = t(a, "cbc:DocumentTypeCode");
    if (art == "130") {
      r.objekt = t(a, "cbc:ID");
      return;
    }
    if (art == "50") {  // a credit note's project reference
      r.projekt = t(a, "cbc:ID");
      return;
    }
    Anhang h;
    h.kennung = t(a, "cbc:ID");
    h.beschreibung = t(a, "cbc:DocumentDescription");
    XmlKnoten* bin = d_.erster(a, "cac:Attachment/cbc:EmbeddedDocumentBinaryObject");
    // This records only that a binary object element exists, even if its content is empty.
    h.eingebettet = bin != nullptr;
    h.dateiname = XmlDokument::attribut(bin, "filename");
    h.mime = XmlDokument::attribut(bin, "mimeCode");
    // nimm_inhalt runs before h is pushed, so anything it appends to r.anhaenge comes before this
    // attachment.
    if (bin) nimm_inhalt(h, XmlDokument::text_von(bin), r.anhaenge);
    h.uri = t(a, "cac:Attachment/cac:ExternalReference/cbc:URI");
    r.anhaenge.push_back(std::move(h));
  }

  void lieferung(XmlKnoten* l, Rechnung& r) {
    r.lieferung.datum = t(l, "cbc:ActualDeliveryDate");
    r.lieferung.ort = kennung(d_.erster(l, "cac:DeliveryLocation/cbc:ID"));
    r.lieferung.anschrift = anschrift(d_.erster(l, "cac:DeliveryLocation/cac:Address"));
    r.lieferung.name = t(l, "cac:DeliveryParty/cac:PartyName/cbc:Name");
  }

  // Across several PaymentMeans, code, name and payment ID come from the first that has a
  // non-empty value, accounts are collected from each one, and card and mandate data come from the
  // last one that has them.
  void zahlung(XmlKnoten* w, Rechnung& r) {
    Zahlung& z = r.zahlung;
    for (XmlKnoten* m : d_.knoten(w, "cac:PaymentMeans")) {
      if (z.code.empty()) {
        XmlKnoten* code = d_.erster(m, "cbc:PaymentMeansCode");
        z.code = XmlDokument::text_von(code);
        z.text = XmlDokument::attribut(code, "name");
      }
      if (z.verwendungszweck.empty()) z.verwendungszweck = t(m, "cbc:PaymentID");
      if (XmlKnoten* k = d_.erster(m, "cac:PayeeFinancialAccount")) {
        z.konten.push_back(
            {t(k, "cbc:ID"), t(k, "cbc:Name"), t(k, "cac:FinancialInstitutionBranch/cbc:ID")});
      }
      if (XmlKnoten* karte = d_.erster(m, "cac:CardAccount")) {
        z.karte = t(karte, "cbc:PrimaryAccountNumberID");
        z.karteninhaber = t(karte, "cbc:HolderName");
      }
      if (XmlKnoten* mandat = d_.erster(m, "cac:PaymentMandate")) {
        z.mandat = t(mandat, "cbc:ID");
        z.lastschriftkonto = t(mandat, "cac:PayerFinancialAccount/cbc:ID");
      }
    }
    // Payment term notes are joined with newlines, so notes "A" and "B" give "A\nB".
    std::string bedingungen;
    for (XmlKnoten* b : d_.knoten(w, "cac:PaymentTerms/cbc:Note")) {
      if (!bedingungen.empty()) bedingungen += "\n";
      bedingungen += XmlDokument::text_von(b);
    }
    z.bedingungen = bedingungen;
    // The SEPA creditor identifier is a party identifier with scheme "SEPA"
    // of the seller or the payee.
    for (const Partei* p : {&r.verkaeufer, &r.zahlungsempfaenger}) {
      for (const Kennung& k : p->kennungen) {
        if (k.schema == "SEPA" && z.glaeubiger_id.empty()) z.glaeubiger_id = k.wert;
      }
    }
  }

  AbschlagZuschlag abschlag_zuschlag(XmlKnoten* a) {
    AbschlagZuschlag r;
    // Only the exact text "true" marks a charge; "1", any other text or an absent element gives an
    // allowance.
    r.zuschlag = t(a, "cbc:ChargeIndicator") == "true";
    r.betrag = t(a, "cbc:Amount");
    r.basis = t(a, "cbc:BaseAmount");
    r.prozent = t(a, "cbc:MultiplierFactorNumeric");
    r.grund = t(a, "cbc:AllowanceChargeReason");
    r.grund_code = t(a, "cbc:AllowanceChargeReasonCode");
    r.kategorie = t(a, "cac:TaxCategory/cbc:ID");
    r.satz = t(a, "cac:TaxCategory/cbc:Percent");
    return r;
  }

  // With document currency EUR and tax currency SEK, a TaxTotal in SEK goes to steuer_buchwaehrung
  // and one in EUR to steuer. If the tax currency equals the document currency or is empty, the
  // first TaxTotal's amount becomes steuer. Subtotals are collected from every TaxTotal, including
  // the one in the tax currency.
  void steuern(XmlKnoten* w, Rechnung& r) {
    for (XmlKnoten* tt : d_.knoten(w, "cac:TaxTotal")) {
      XmlKnoten* betrag = d_.erster(tt, "cbc:TaxAmount");
      const std::string waehrung = XmlDokument::attribut(betrag, "currencyID");
      if (!r.steuerwaehrung.empty() && waehrung == r.steuerwaehrung && waehrung != r.waehrung) {
        r.summen.steuer_buchwaehrung = XmlDokument::text_von(betrag);
      } else if (r.summen.steuer.empty()) {
        r.summen.steuer = XmlDokument::text_von(betrag);
      }
      for (XmlKnoten* s : d_.knoten(tt, "cac:TaxSubtotal")) {
        XmlKnoten* k = d_.erster(s, "cac:TaxCategory");
        // The brace order must match the tax entry's member order: taxable amount, tax amount,
        // category, rate, exemption reason, exemption code.
        r.steuern.push_back({t(s, "cbc:TaxableAmount"), t(s, "cbc:TaxAmount"), t(k, "cbc:ID"),
                             t(k, "cbc:Percent"), t(k, "cbc:TaxExemptionReason"),
                             t(k, "cbc:TaxExemptionReasonCode")});
      }
    }
  }

  Position position(XmlKnoten* p) {
    Position r;
    r.id = t(p, "cbc:ID");
    r.notiz = t(p, "cbc:Note");
    XmlKnoten* menge = d_.erster(p, "cbc:InvoicedQuantity | cbc:CreditedQuantity");
    r.menge = XmlDokument::text_von(menge);
    r.einheit = XmlDokument::attribut(menge, "unitCode");
    r.nettobetrag = t(p, "cbc:LineExtensionAmount");
    r.kontierung = t(p, "cbc:AccountingCost");
    r.von = t(p, "cac:InvoicePeriod/cbc:StartDate");
    r.bis = t(p, "cac:InvoicePeriod/cbc:EndDate");
    r.bestellposition = t(p, "cac:OrderLineReference/cbc:LineID");
    // Only a DocumentReference with type code 130 supplies the line's object identifier.
    r.objekt = t(p, "cac:DocumentReference[cbc:DocumentTypeCode='130']/cbc:ID");
    for (XmlKnoten* z : d_.knoten(p, "cac:AllowanceCharge")) {
      AbschlagZuschlag a = abschlag_zuschlag(z);
      // A line allowance carries no category or rate, even when the document gives them; the
      // line's own kategorie and satz are read from ClassifiedTaxCategory below.
      a.kategorie.clear();
      a.satz.clear();
      r.abschlaege_zuschlaege.push_back(std::move(a));
    }
    XmlKnoten* ware = d_.erster(p, "cac:Item");
    r.beschreibung = t(ware, "cbc:Description");
    r.name = t(ware, "cbc:Name");
    r.kaeufer_nr = t(ware, "cac:BuyersItemIdentification/cbc:ID");
    r.verkaeufer_nr = t(ware, "cac:SellersItemIdentification/cbc:ID");
    r.standard_nr = kennung(d_.erster(ware, "cac:StandardItemIdentification/cbc:ID"));
    r.herkunft = t(ware, "cac:OriginCountry/cbc:IdentificationCode");
    for (XmlKnoten* k : d_.knoten(ware, "cac:CommodityClassification/cbc:ItemClassificationCode")) {
      r.klassifikationen.push_back({XmlDokument::text_von(k), XmlDokument::attribut(k, "listID")});
    }
    r.kategorie = t(ware, "cac:ClassifiedTaxCategory/cbc:ID");
    r.satz = t(ware, "cac:ClassifiedTaxCategory/cbc:Percent");
    for (XmlKnoten* m : d_.knoten(ware, "cac:AdditionalItemProperty")) {
      r.merkmale.push_back({t(m, "cbc:Name"), t(m, "cbc:Value")});
    }
    XmlKnoten* preis = d_.erster(p, "cac:Price");
    r.nettopreis = t(preis, "cbc:PriceAmount");
    // The base quantity and its unit come from the same element, one as text and one as the
    // unitCode attribute.
    XmlKnoten* basis = d_.erster(preis, "cbc:BaseQuantity");
    r.basismenge = XmlDokument::text_von(basis);
    r.basiseinheit = XmlDokument::attribut(basis, "unitCode");
    // The base amount of the price allowance becomes the gross price, and its amount becomes the
    // price discount.
    r.preisnachlass = t(preis, "cac:AllowanceCharge/cbc:Amount");
    r.bruttopreis = t(preis, "cac:AllowanceCharge/cbc:BaseAmount");
    // Sub-lines have the form of a line; the parser's bound on nesting depth
    // bounds this recursion.
    for (XmlKnoten* u : d_.knoten(p, "cac:SubInvoiceLine | cac:SubCreditNoteLine")) {
      r.unterpositionen.push_back(position(u));
    }
    return r;
  }

  // A reference, not owned: the document must outlive the reader, and the reader writes prefix
  // bindings into it.
  XmlDokument& d_;
};

}  // namespace

// Compares both the local name and the namespace of the root element, so an Invoice root in any
// other namespace returns false.
bool ist_ubl(const XmlDokument& d) {
  const std::string name = XmlDokument::name(d.wurzel());
  const std::string ns = XmlDokument::namensraum(d.wurzel());
  return (name == "Invoice" && ns == kInvoice) || (name == "CreditNote" && ns == kCreditNote);
}

// Each call uses a temporary reader; the only lasting effect on d is the cac and cbc prefix
// bindings.
Rechnung lies_ubl(XmlDokument& d) { return UblLeser(d).lies(); }

}  // namespace einvoice::lesen
