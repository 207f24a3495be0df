// UN/CEFACT Cross Industry Invoice into the invoice model: D16B with the
// element paths XRechnung, EN 16931 and the ZUGFeRD 2/Factur-X profiles use,
// and the older CrossIndustryDocument of ZUGFeRD 1.0 (BASIC, COMFORT,
// EXTENDED), which names the same things in other namespaces and, for its
// groups, with other element names.
#include "einvoice/lesen/cii_lesen.h"

#include "einvoice/lesen/anhang_inhalt.h"

namespace einvoice::lesen {
namespace {

// The namespaces and the element names in which the two generations differ.
struct Generation {
  // Namespace URIs bound to the prefixes rsm, ram, udt and qdt for this generation.
  const char *rsm, *ram, *udt, *qdt;
  // Element names, prefix included, of the document context, header document and trade transaction
  // directly under the root.
  const char *kontext, *kopf, *handel;
  // The header-level agreement, delivery, settlement and monetary summation groups inside the
  // transaction.
  const char *vereinbarung, *lieferung, *abrechnung, *summen;
  // The same four groups for a line item; in ZUGFeRD 1.0 the header and line summations share one
  // name and differ only by parent.
  const char *pos_vereinbarung, *pos_lieferung, *pos_abrechnung, *pos_summen;
  const char* satz;      // a tax rate
  const char* beleg_id;  // the identifier of a referenced document
};

// D16B names, used for CrossIndustryInvoice roots and, through lies_cii, for every document not
// taken as ZUGFeRD 1.0.
constexpr Generation kD16B = {
    "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100",
    "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100",
    "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100",
    "urn:un:unece:uncefact:data:standard:QualifiedDataType:100",
    "rsm:ExchangedDocumentContext",
    "rsm:ExchangedDocument",
    "rsm:SupplyChainTradeTransaction",
    "ram:ApplicableHeaderTradeAgreement",
    "ram:ApplicableHeaderTradeDelivery",
    "ram:ApplicableHeaderTradeSettlement",
    "ram:SpecifiedTradeSettlementHeaderMonetarySummation",
    "ram:SpecifiedLineTradeAgreement",
    "ram:SpecifiedLineTradeDelivery",
    "ram:SpecifiedLineTradeSettlement",
    "ram:SpecifiedTradeSettlementLineMonetarySummation",
    "ram:RateApplicablePercent",
    "ram:IssuerAssignedID",
};

// ZUGFeRD 1.0 names; lies() recognises this generation by the object's address, so it must be
// passed on as this constant itself.
constexpr Generation kZugferd1 = {
    "urn:ferd:CrossIndustryDocument:invoice:1p0",
    "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:12",
    "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:15",
    "urn:un:unece:uncefact:data:standard:QualifiedDataType:12",
    "rsm:SpecifiedExchangedDocumentContext",
    "rsm:HeaderExchangedDocument",
    "rsm:SpecifiedSupplyChainTradeTransaction",
    "ram:ApplicableSupplyChainTradeAgreement",
    "ram:ApplicableSupplyChainTradeDelivery",
    "ram:ApplicableSupplyChainTradeSettlement",
    "ram:SpecifiedTradeSettlementMonetarySummation",
    "ram:SpecifiedSupplyChainTradeAgreement",
    "ram:SpecifiedSupplyChainTradeDelivery",
    "ram:SpecifiedSupplyChainTradeSettlement",
    "ram:SpecifiedTradeSettlementMonetarySummation",
    "ram:ApplicablePercent",
    "ram:ID",
};

// Both the root's local name and its namespace must match, so a CrossIndustryInvoice root in the
// ZUGFeRD 1.0 namespace counts as neither.
bool ist(const XmlDokument& d, const Generation& g, const char* wurzel) {
  return XmlDokument::name(d.wurzel()) == wurzel && XmlDokument::namensraum(d.wurzel()) == g.rsm;
}

// Reads one CII document into a Rechnung. The constructor binds the prefixes; lies() then walks
// the context, the header, the line items and the three header groups, each group handled by its
// own member.
class CiiLeser {
 public:
  // Every element path below is written with these four prefixes, so they must be bound on the
  // document before any query.
  CiiLeser(XmlDokument& d, const Generation& g) : d_(d), g_(g) {
    d_.namensraum("rsm", g.rsm);
    d_.namensraum("ram", g.ram);
    d_.namensraum("udt", g.udt);
    d_.namensraum("qdt", g.qdt);
  }

  Rechnung lies() {
    Rechnung r;
    // Compared by address, so a copy of kZugferd1 would be taken as D16B CII.
    r.syntax = &g_ == &kZugferd1 ? Syntax::Zugferd1 : Syntax::Cii;
    XmlKnoten* w = d_.wurzel();
    XmlKnoten* kontext = d_.erster(w, g_.kontext);
    r.prozess = t(kontext, "ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID");
    r.spezifikation = t(kontext, "ram:GuidelineSpecifiedDocumentContextParameter/ram:ID");
    XmlKnoten* kopf = d_.erster(w, g_.kopf);
    r.nummer = t(kopf, "ram:ID");
    r.art = t(kopf, "ram:TypeCode");
    r.datum = t(kopf, "ram:IssueDateTime/udt:DateTimeString");
    // Each note keeps its subject code beside its text, in document order.
    for (XmlKnoten* n : d_.knoten(kopf, "ram:IncludedNote")) {
      r.notizen.push_back({t(n, "ram:SubjectCode"), t(n, "ram:Content")});
    }
    // Line items are read before the header groups; each fills only its own Position, so this
    // order does not change any header value.
    XmlKnoten* tx = d_.erster(w, g_.handel);
    for (XmlKnoten* p : d_.knoten(tx, "ram:IncludedSupplyChainTradeLineItem")) {
      r.positionen.push_back(position(p));
    }
    vereinbarung(d_.erster(tx, g_.vereinbarung), r);
    lieferung(d_.erster(tx, g_.lieferung), r);
    abrechnung(d_.erster(tx, g_.abrechnung), r);
    return r;
  }

 private:
  // Every text lookup goes through the document with path expressions as given here, including
  // alternatives joined by | and predicates in brackets.
  std::string t(XmlKnoten* k, const std::string& pfad) { return d_.text(k, pfad); }
  // The identifier of the referenced document at `pfad`.
  std::string beleg(XmlKnoten* k, const std::string& pfad) {
    // The identifier element differs by generation: IssuerAssignedID in D16B, ID in ZUGFeRD 1.0.
    return t(k, pfad + "/" + g_.beleg_id);
  }
  Kennung kennung(XmlKnoten* k) {
    return {XmlDokument::text_von(k), XmlDokument::attribut(k, "schemeID")};
  }
  // Finds the date element first, then whichever of the three date string forms it contains; only
  // the text is taken, and the format attribute is not read.
  std::string datum(XmlKnoten* k, const std::string& pfad) {
    XmlKnoten* e = d_.erster(k, pfad);
    return t(e, "udt:DateTimeString | qdt:DateTimeString | udt:DateString");
  }

  Anschrift anschrift(XmlKnoten* a) {
    return {t(a, "ram:LineOne"),      t(a, "ram:LineTwo"),  t(a, "ram:LineThree"),
            t(a, "ram:PostcodeCode"), t(a, "ram:CityName"), t(a, "ram:CountrySubDivisionName"),
            t(a, "ram:CountryID")};
  }

  Partei partei(XmlKnoten* p) {
    Partei r;
    // A missing party gives an empty Partei, so callers may pass the result of a lookup that found
    // nothing.
    if (!p) return r;
    r.name = t(p, "ram:Name");
    r.rechtliches = t(p, "ram:Description");
    // Every ID and GlobalID child, each with its scheme, in document order.
    for (XmlKnoten* k : d_.knoten(p, "ram:ID | ram:GlobalID")) r.kennungen.push_back(kennung(k));
    XmlKnoten* org = d_.erster(p, "ram:SpecifiedLegalOrganization");
    r.registernr = kennung(d_.erster(org, "ram:ID"));
    r.handelsname = t(org, "ram:TradingBusinessName");
    XmlKnoten* kontakt = d_.erster(p, "ram:DefinedTradeContact");
    r.kontakt.name = t(kontakt, "ram:PersonName");
    // Falls back to the department when no person is named.
    if (r.kontakt.name.empty()) r.kontakt.name = t(kontakt, "ram:DepartmentName");
    r.kontakt.telefon = t(kontakt, "ram:TelephoneUniversalCommunication/ram:CompleteNumber");
    r.kontakt.email = t(kontakt, "ram:EmailURIUniversalCommunication/ram:URIID");
    r.anschrift = anschrift(d_.erster(p, "ram:PostalTradeAddress"));
    r.elektronische_adresse = kennung(d_.erster(p, "ram:URIUniversalCommunication/ram:URIID"));
    // Only the schemes VA and FC are taken, into ust_id and steuernummer; a later registration
    // with the same scheme overwrites an earlier one.
    for (XmlKnoten* s : d_.knoten(p, "ram:SpecifiedTaxRegistration/ram:ID")) {
      const std::string schema = XmlDokument::attribut(s, "schemeID");
      if (schema == "VA") r.ust_id = XmlDokument::text_von(s);
      if (schema == "FC") r.steuernummer = XmlDokument::text_von(s);
    }
    return r;
  }

  AbschlagZuschlag abschlag_zuschlag(XmlKnoten* a) {
    AbschlagZuschlag r;
    // Only the exact text "true" marks a charge; anything else, an absent indicator included, is
    // an allowance.
    r.zuschlag = t(a, "ram:ChargeIndicator/udt:Indicator") == "true";
    r.betrag = t(a, "ram:ActualAmount");
    r.basis = t(a, "ram:BasisAmount");
    r.prozent = t(a, "ram:CalculationPercent");
    r.grund = t(a, "ram:Reason");
    r.grund_code = t(a, "ram:ReasonCode");
    r.kategorie = t(a, "ram:CategoryTradeTax/ram:CategoryCode");
    // The name of the rate element comes from the generation.
    r.satz = t(a, std::string("ram:CategoryTradeTax/") + g_.satz);
    return r;
  }

  Position position(XmlKnoten* p) {
    Position r;
    XmlKnoten* dok = d_.erster(p, "ram:AssociatedDocumentLineDocument");
    r.id = t(dok, "ram:LineID");
    r.notiz = t(dok, "ram:IncludedNote/ram:Content");
    XmlKnoten* ware = d_.erster(p, "ram:SpecifiedTradeProduct");
    r.name = t(ware, "ram:Name");
    r.beschreibung = t(ware, "ram:Description");
    r.verkaeufer_nr = t(ware, "ram:SellerAssignedID");
    r.kaeufer_nr = t(ware, "ram:BuyerAssignedID");
    r.standard_nr = kennung(d_.erster(ware, "ram:GlobalID"));
    for (XmlKnoten* m : d_.knoten(ware, "ram:ApplicableProductCharacteristic")) {
      r.merkmale.push_back({t(m, "ram:Description"), t(m, "ram:Value")});
    }
    for (XmlKnoten* k : d_.knoten(ware, "ram:DesignatedProductClassification/ram:ClassCode")) {
      // Each classification code keeps its listID beside it.
      r.klassifikationen.push_back({XmlDokument::text_von(k), XmlDokument::attribut(k, "listID")});
    }
    r.herkunft = t(ware, "ram:OriginTradeCountry/ram:ID");
    XmlKnoten* v = d_.erster(p, g_.pos_vereinbarung);
    r.bestellposition = t(v, "ram:BuyerOrderReferencedDocument/ram:LineID");
    XmlKnoten* brutto = d_.erster(v, "ram:GrossPriceProductTradePrice");
    r.bruttopreis = t(brutto, "ram:ChargeAmount");
    // The discount on the gross price is read from the amount of its allowance only.
    r.preisnachlass = t(brutto, "ram:AppliedTradeAllowanceCharge/ram:ActualAmount");
    XmlKnoten* netto = d_.erster(v, "ram:NetPriceProductTradePrice");
    r.nettopreis = t(netto, "ram:ChargeAmount");
    XmlKnoten* basis = d_.erster(netto, "ram:BasisQuantity");
    // Base quantity and unit come from the net price's BasisQuantity; the billed quantity and its
    // unit below come from the line delivery group.
    r.basismenge = XmlDokument::text_von(basis);
    r.basiseinheit = XmlDokument::attribut(basis, "unitCode");
    XmlKnoten* menge = d_.erster(p, std::string(g_.pos_lieferung) + "/ram:BilledQuantity");
    r.menge = XmlDokument::text_von(menge);
    r.einheit = XmlDokument::attribut(menge, "unitCode");
    XmlKnoten* a = d_.erster(p, g_.pos_abrechnung);
    r.kategorie = t(a, "ram:ApplicableTradeTax/ram:CategoryCode");
    // Category and rate of the line's tax; the period dates accept the same three date forms as
    // datum.
    r.satz = t(a, std::string("ram:ApplicableTradeTax/") + g_.satz);
    r.von = datum(a, "ram:BillingSpecifiedPeriod/ram:StartDateTime");
    r.bis = datum(a, "ram:BillingSpecifiedPeriod/ram:EndDateTime");
    for (XmlKnoten* z : d_.knoten(a, "ram:SpecifiedTradeAllowanceCharge")) {
      r.abschlaege_zuschlaege.push_back(abschlag_zuschlag(z));
    }
    r.nettobetrag = t(a, std::string(g_.pos_summen) + "/ram:LineTotalAmount");
    // Within the line settlement, the reference with TypeCode 130 supplies the line's object
    // identifier.
    r.objekt = t(a, "ram:AdditionalReferencedDocument[ram:TypeCode='130']/ram:IssuerAssignedID");
    r.kontierung = t(a, "ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID");
    return r;
  }

  // Reads the header agreement: buyer reference, the parties, referenced documents, the project,
  // and the additional references, which become tender, object or attachments.
  void vereinbarung(XmlKnoten* v, Rechnung& r) {
    r.kaeuferreferenz = t(v, "ram:BuyerReference");
    r.verkaeufer = partei(d_.erster(v, "ram:SellerTradeParty"));
    r.kaeufer = partei(d_.erster(v, "ram:BuyerTradeParty"));
    r.steuervertreter = partei(d_.erster(v, "ram:SellerTaxRepresentativeTradeParty"));
    r.auftrag = beleg(v, "ram:SellerOrderReferencedDocument");
    r.bestellung = beleg(v, "ram:BuyerOrderReferencedDocument");
    r.vertrag = beleg(v, "ram:ContractReferencedDocument");
    r.projekt = t(v, "ram:SpecifiedProcuringProject/ram:ID");
    r.projektname = t(v, "ram:SpecifiedProcuringProject/ram:Name");
    for (XmlKnoten* a : d_.knoten(v, "ram:AdditionalReferencedDocument")) {
      const std::string art = t(a, "ram:TypeCode");
      // Code 50 gives the tender reference and 130 the invoiced object; any other code, or none at
      // all, makes an attachment.
      if (art == "50") {
        r.ausschreibung = t(a, g_.beleg_id);
      } else if (art == "130") {
        r.objekt = t(a, g_.beleg_id);
      } else {
        Anhang h;
        h.kennung = t(a, g_.beleg_id);
        h.beschreibung = t(a, "ram:Name");
        h.uri = t(a, "ram:URIID");
        XmlKnoten* bin = d_.erster(a, "ram:AttachmentBinaryObject");
        // An attachment counts as embedded whenever the binary element is present, even when its
        // content is later refused.
        h.eingebettet = bin != nullptr;
        h.dateiname = XmlDokument::attribut(bin, "filename");
        h.mime = XmlDokument::attribut(bin, "mimeCode");
        // nimm_inhalt sees only the attachments before this one, so its count leaves h out; h is
        // appended afterwards whether or not it got content.
        if (bin) nimm_inhalt(h, XmlDokument::text_von(bin), r.anhaenge);
        r.anhaenge.push_back(std::move(h));
      }
    }
  }

  void lieferung(XmlKnoten* l, Rechnung& r) {
    XmlKnoten* an = d_.erster(l, "ram:ShipToTradeParty");
    r.lieferung.name = t(an, "ram:Name");
    // One location identifier, either ID or GlobalID, with its scheme.
    r.lieferung.ort = kennung(d_.erster(an, "ram:ID | ram:GlobalID"));
    r.lieferung.anschrift = anschrift(d_.erster(an, "ram:PostalTradeAddress"));
    r.lieferung.datum = datum(l, "ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime");
    r.versandanzeige = beleg(l, "ram:DespatchAdviceReferencedDocument");
    r.wareneingang = beleg(l, "ram:ReceivingAdviceReferencedDocument");
    r.lieferschein = beleg(l, "ram:DeliveryNoteReferencedDocument");
  }

  void abrechnung(XmlKnoten* a, Rechnung& r) {
    r.zahlung.glaeubiger_id = t(a, "ram:CreditorReferenceID");
    r.zahlung.verwendungszweck = t(a, "ram:PaymentReference");
    // Both currencies must be set before summen() runs, because it compares them to sort the tax
    // totals.
    r.waehrung = t(a, "ram:InvoiceCurrencyCode");
    r.steuerwaehrung = t(a, "ram:TaxCurrencyCode");
    r.zahlungsempfaenger = partei(d_.erster(a, "ram:PayeeTradeParty"));
    zahlungsmittel(a, r);
    for (XmlKnoten* s : d_.knoten(a, "ram:ApplicableTradeTax")) {
      r.steuern.push_back({t(s, "ram:BasisAmount"), t(s, "ram:CalculatedAmount"),
                           t(s, "ram:CategoryCode"), t(s, g_.satz), t(s, "ram:ExemptionReason"),
                           t(s, "ram:ExemptionReasonCode")});
      // The tax point date comes from the first breakdown that has one.
      if (r.steuerdatum.empty()) r.steuerdatum = datum(s, "ram:TaxPointDate");
    }
    r.zeitraum_von = datum(a, "ram:BillingSpecifiedPeriod/ram:StartDateTime");
    r.zeitraum_bis = datum(a, "ram:BillingSpecifiedPeriod/ram:EndDateTime");
    abschlaege_zuschlaege(a, r);
    zahlungsbedingungen(a, r);
    summen(a, r);
    for (XmlKnoten* v : d_.knoten(a, "ram:InvoiceReferencedDocument")) {
      r.vorrechnungen.push_back(
          {t(v, "ram:IssuerAssignedID"), datum(v, "ram:FormattedIssueDateTime")});
    }
    if (r.kontierung.empty())
      r.kontierung = t(a, "ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID");
  }

  // The ways of payment: the first one's code and text, a payment card, the
  // account to be debited and each account to pay into.
  void zahlungsmittel(XmlKnoten* a, Rechnung& r) {
    for (XmlKnoten* m : d_.knoten(a, "ram:SpecifiedTradeSettlementPaymentMeans")) {
      // Code and text come from the first means only. A later card or debit account overwrites an
      // earlier one, while every creditor account is collected.
      if (r.zahlung.code.empty()) {
        r.zahlung.code = t(m, "ram:TypeCode");
        r.zahlung.text = t(m, "ram:Information");
      }
      if (XmlKnoten* karte = d_.erster(m, "ram:ApplicableTradeSettlementFinancialCard")) {
        r.zahlung.karte = t(karte, "ram:ID");
        r.zahlung.karteninhaber = t(karte, "ram:CardholderName");
      }
      const std::string belastet = t(m, "ram:PayerPartyDebtorFinancialAccount/ram:IBANID");
      if (!belastet.empty()) r.zahlung.lastschriftkonto = belastet;
      if (XmlKnoten* k = d_.erster(m, "ram:PayeePartyCreditorFinancialAccount")) {
        Konto konto;
        konto.iban = t(k, "ram:IBANID");
        // An account without an IBAN falls back to its proprietary identifier.
        if (konto.iban.empty()) konto.iban = t(k, "ram:ProprietaryID");
        konto.name = t(k, "ram:AccountName");
        // The BIC is read from the payment means, not from the account element.
        konto.bic = t(m, "ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID");
        r.zahlung.konten.push_back(std::move(konto));
      }
    }
  }

  // Allowances and charges of the whole document.
  void abschlaege_zuschlaege(XmlKnoten* a, Rechnung& r) {
    // Document-level allowances and charges come first, then the logistics service charges.
    for (XmlKnoten* z : d_.knoten(a, "ram:SpecifiedTradeAllowanceCharge")) {
      r.abschlaege_zuschlaege.push_back(abschlag_zuschlag(z));
    }
    // ZUGFeRD 1.0 carries freight and packing as service charges of their own.
    for (XmlKnoten* z : d_.knoten(a, "ram:SpecifiedLogisticsServiceCharge")) {
      // A logistics service charge is always a charge and carries no basis, percent or reason
      // code.
      AbschlagZuschlag k;
      k.zuschlag = true;
      k.betrag = t(z, "ram:AppliedAmount");
      k.grund = t(z, "ram:Description");
      k.kategorie = t(z, "ram:AppliedTradeTax/ram:CategoryCode");
      k.satz = t(z, std::string("ram:AppliedTradeTax/") + g_.satz);
      r.abschlaege_zuschlaege.push_back(std::move(k));
    }
  }

  // The payment terms as lines of text (cash discounts included), the due date
  // and the direct debit mandate.
  void zahlungsbedingungen(XmlKnoten* a, Rechnung& r) {
    // Descriptions and discount lines are joined with newlines in document order; the due date and
    // the mandate come from the first terms that carry them.
    for (XmlKnoten* b : d_.knoten(a, "ram:SpecifiedTradePaymentTerms")) {
      const std::string text = t(b, "ram:Description");
      if (!text.empty()) {
        if (!r.zahlung.bedingungen.empty()) r.zahlung.bedingungen += "\n";
        r.zahlung.bedingungen += text;
      }
      for (XmlKnoten* s : d_.knoten(b, "ram:ApplicableTradePaymentDiscountTerms")) {
        const std::string skonto = skonto_text(s);
        if (skonto.empty()) continue;
        if (!r.zahlung.bedingungen.empty()) r.zahlung.bedingungen += "\n";
        r.zahlung.bedingungen += skonto;
      }
      if (r.faellig.empty()) r.faellig = datum(b, "ram:DueDateDateTime");
      if (r.zahlung.mandat.empty()) r.zahlung.mandat = t(b, "ram:DirectDebitMandateID");
    }
  }

  // The document totals.
  void summen(XmlKnoten* a, Rechnung& r) {
    // The summation element's name differs by generation; the amount names inside it are the same
    // in both.
    XmlKnoten* s = d_.erster(a, g_.summen);
    Summen& sum = r.summen;
    sum.positionen = t(s, "ram:LineTotalAmount");
    sum.zuschlaege = t(s, "ram:ChargeTotalAmount");
    sum.abschlaege = t(s, "ram:AllowanceTotalAmount");
    sum.netto = t(s, "ram:TaxBasisTotalAmount");
    // The VAT total in the invoice currency, and in the tax currency when that differs.
    for (XmlKnoten* st : d_.knoten(s, "ram:TaxTotalAmount")) {
      const std::string w = XmlDokument::attribut(st, "currencyID");
      // A total in the tax currency, when that is set and differs from the invoice currency, goes
      // to steuer_buchwaehrung. Otherwise the first total goes to steuer and later ones are
      // dropped. Example: an EUR invoice with tax currency CHF and totals EUR 19.00 and CHF 18.50
      // gives steuer 19.00 and steuer_buchwaehrung 18.50.
      if (!r.steuerwaehrung.empty() && w == r.steuerwaehrung && w != r.waehrung) {
        sum.steuer_buchwaehrung = XmlDokument::text_von(st);
      } else if (sum.steuer.empty()) {
        sum.steuer = XmlDokument::text_von(st);
      }
    }
    sum.rundung = t(s, "ram:RoundingAmount");
    sum.brutto = t(s, "ram:GrandTotalAmount");
    sum.vorausbezahlt = t(s, "ram:TotalPrepaidAmount");
    sum.faellig = t(s, "ram:DuePayableAmount");
  }

  // A cash discount of ZUGFeRD 1.0's structured terms, as a line of the
  // payment terms: "Skonto 2.00 % bei Zahlung binnen 10 Tagen (Basis 200.00,
  // Betrag 4.00)".
  std::string skonto_text(XmlKnoten* s) {
    // Nothing is written unless a percentage or an amount is present, and the caller then skips
    // the term. Example: 2.00 percent, 10 with unit DAY, basis 200.00 and amount 4.00 yield the
    // line shown above. A missing unit also reads as days; any other unit code is appended as it
    // stands.
    const std::string prozent = t(s, "ram:CalculationPercent");
    const std::string betrag = t(s, "ram:ActualDiscountAmount");
    if (prozent.empty() && betrag.empty()) return "";
    std::string text = "Skonto";
    if (!prozent.empty()) text += " " + prozent + " %";
    XmlKnoten* frist = d_.erster(s, "ram:BasisPeriodMeasure");
    if (frist) {
      const std::string einheit = XmlDokument::attribut(frist, "unitCode");
      text += " bei Zahlung binnen " + XmlDokument::text_von(frist) +
              (einheit == "DAY" || einheit.empty() ? " Tagen" : " " + einheit);
    }
    const std::string ab = datum(s, "ram:BasisDateTime");
    if (!ab.empty()) text += " ab " + ab;
    // Basis and amount share one bracket, with a comma between them only when both are present.
    std::string klammer;
    if (const std::string basis = t(s, "ram:BasisAmount"); !basis.empty())
      klammer = "Basis " + basis;
    if (!betrag.empty()) klammer += (klammer.empty() ? "" : ", ") + std::string("Betrag ") + betrag;
    if (!klammer.empty()) text += " (" + klammer + ")";
    return text;
  }

  // The reader holds references only: the document must outlive it, and g_ is one of the two
  // generation constants.
  XmlDokument& d_;
  const Generation& g_;
};

}  // namespace

// Recognition rests on the root's local name and namespace alone.
bool ist_cii(const XmlDokument& d) { return ist(d, kD16B, "CrossIndustryInvoice"); }
bool ist_zugferd1(const XmlDokument& d) { return ist(d, kZugferd1, "CrossIndustryDocument"); }

// Every document not recognised as ZUGFeRD 1.0 is read with the D16B names, whatever its root.
Rechnung lies_cii(XmlDokument& d) {
  return CiiLeser(d, ist_zugferd1(d) ? kZugferd1 : kD16B).lies();
}

}  // namespace einvoice::lesen
