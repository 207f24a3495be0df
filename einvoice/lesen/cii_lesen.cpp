// UN/CEFACT Cross Industry Invoice (D16B) into the invoice model: the element
// paths XRechnung, EN 16931 and the ZUGFeRD/Factur-X profiles use.
#include "einvoice/lesen/cii_lesen.h"

namespace einvoice::lesen {
namespace {

constexpr const char* kRsm = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr const char* kRam =
    "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
constexpr const char* kUdt = "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100";
constexpr const char* kQdt = "urn:un:unece:uncefact:data:standard:QualifiedDataType:100";

class CiiLeser {
 public:
  explicit CiiLeser(XmlDokument& d) : d_(d) {
    d_.namensraum("rsm", kRsm);
    d_.namensraum("ram", kRam);
    d_.namensraum("udt", kUdt);
    d_.namensraum("qdt", kQdt);
  }

  Rechnung lies() {
    Rechnung r;
    r.syntax = Syntax::Cii;
    XmlKnoten* w = d_.wurzel();
    r.prozess = t(
        w,
        "rsm:ExchangedDocumentContext/ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID");
    r.spezifikation =
        t(w, "rsm:ExchangedDocumentContext/ram:GuidelineSpecifiedDocumentContextParameter/ram:ID");
    XmlKnoten* kopf = d_.erster(w, "rsm:ExchangedDocument");
    r.nummer = t(kopf, "ram:ID");
    r.art = t(kopf, "ram:TypeCode");
    r.datum = t(kopf, "ram:IssueDateTime/udt:DateTimeString");
    for (XmlKnoten* n : d_.knoten(kopf, "ram:IncludedNote")) {
      r.notizen.push_back({t(n, "ram:SubjectCode"), t(n, "ram:Content")});
    }
    XmlKnoten* tx = d_.erster(w, "rsm:SupplyChainTradeTransaction");
    for (XmlKnoten* p : d_.knoten(tx, "ram:IncludedSupplyChainTradeLineItem")) {
      r.positionen.push_back(position(p));
    }
    vereinbarung(d_.erster(tx, "ram:ApplicableHeaderTradeAgreement"), r);
    lieferung(d_.erster(tx, "ram:ApplicableHeaderTradeDelivery"), r);
    abrechnung(d_.erster(tx, "ram:ApplicableHeaderTradeSettlement"), r);
    return r;
  }

 private:
  std::string t(XmlKnoten* k, const std::string& pfad) { return d_.text(k, pfad); }
  Kennung kennung(XmlKnoten* k) {
    return {XmlDokument::text_von(k), XmlDokument::attribut(k, "schemeID")};
  }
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
    if (!p) return r;
    r.name = t(p, "ram:Name");
    r.rechtliches = t(p, "ram:Description");
    for (XmlKnoten* k : d_.knoten(p, "ram:ID | ram:GlobalID")) r.kennungen.push_back(kennung(k));
    XmlKnoten* org = d_.erster(p, "ram:SpecifiedLegalOrganization");
    r.registernr = kennung(d_.erster(org, "ram:ID"));
    r.handelsname = t(org, "ram:TradingBusinessName");
    XmlKnoten* kontakt = d_.erster(p, "ram:DefinedTradeContact");
    r.kontakt.name = t(kontakt, "ram:PersonName");
    if (r.kontakt.name.empty()) r.kontakt.name = t(kontakt, "ram:DepartmentName");
    r.kontakt.telefon = t(kontakt, "ram:TelephoneUniversalCommunication/ram:CompleteNumber");
    r.kontakt.email = t(kontakt, "ram:EmailURIUniversalCommunication/ram:URIID");
    r.anschrift = anschrift(d_.erster(p, "ram:PostalTradeAddress"));
    r.elektronische_adresse = kennung(d_.erster(p, "ram:URIUniversalCommunication/ram:URIID"));
    for (XmlKnoten* s : d_.knoten(p, "ram:SpecifiedTaxRegistration/ram:ID")) {
      const std::string schema = XmlDokument::attribut(s, "schemeID");
      if (schema == "VA") r.ust_id = XmlDokument::text_von(s);
      if (schema == "FC") r.steuernummer = XmlDokument::text_von(s);
    }
    return r;
  }

  AbschlagZuschlag abschlag_zuschlag(XmlKnoten* a) {
    AbschlagZuschlag r;
    r.zuschlag = t(a, "ram:ChargeIndicator/udt:Indicator") == "true";
    r.betrag = t(a, "ram:ActualAmount");
    r.basis = t(a, "ram:BasisAmount");
    r.prozent = t(a, "ram:CalculationPercent");
    r.grund = t(a, "ram:Reason");
    r.grund_code = t(a, "ram:ReasonCode");
    r.kategorie = t(a, "ram:CategoryTradeTax/ram:CategoryCode");
    r.satz = t(a, "ram:CategoryTradeTax/ram:RateApplicablePercent");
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
      r.klassifikationen.push_back({XmlDokument::text_von(k), XmlDokument::attribut(k, "listID")});
    }
    r.herkunft = t(ware, "ram:OriginTradeCountry/ram:ID");
    XmlKnoten* v = d_.erster(p, "ram:SpecifiedLineTradeAgreement");
    r.bestellposition = t(v, "ram:BuyerOrderReferencedDocument/ram:LineID");
    XmlKnoten* brutto = d_.erster(v, "ram:GrossPriceProductTradePrice");
    r.bruttopreis = t(brutto, "ram:ChargeAmount");
    r.preisnachlass = t(brutto, "ram:AppliedTradeAllowanceCharge/ram:ActualAmount");
    XmlKnoten* netto = d_.erster(v, "ram:NetPriceProductTradePrice");
    r.nettopreis = t(netto, "ram:ChargeAmount");
    XmlKnoten* basis = d_.erster(netto, "ram:BasisQuantity");
    r.basismenge = XmlDokument::text_von(basis);
    r.basiseinheit = XmlDokument::attribut(basis, "unitCode");
    XmlKnoten* menge = d_.erster(p, "ram:SpecifiedLineTradeDelivery/ram:BilledQuantity");
    r.menge = XmlDokument::text_von(menge);
    r.einheit = XmlDokument::attribut(menge, "unitCode");
    XmlKnoten* a = d_.erster(p, "ram:SpecifiedLineTradeSettlement");
    r.kategorie = t(a, "ram:ApplicableTradeTax/ram:CategoryCode");
    r.satz = t(a, "ram:ApplicableTradeTax/ram:RateApplicablePercent");
    r.von = datum(a, "ram:BillingSpecifiedPeriod/ram:StartDateTime");
    r.bis = datum(a, "ram:BillingSpecifiedPeriod/ram:EndDateTime");
    for (XmlKnoten* z : d_.knoten(a, "ram:SpecifiedTradeAllowanceCharge")) {
      r.abschlaege_zuschlaege.push_back(abschlag_zuschlag(z));
    }
    r.nettobetrag = t(a, "ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount");
    r.objekt = t(a, "ram:AdditionalReferencedDocument[ram:TypeCode='130']/ram:IssuerAssignedID");
    r.kontierung = t(a, "ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID");
    return r;
  }

  void vereinbarung(XmlKnoten* v, Rechnung& r) {
    r.kaeuferreferenz = t(v, "ram:BuyerReference");
    r.verkaeufer = partei(d_.erster(v, "ram:SellerTradeParty"));
    r.kaeufer = partei(d_.erster(v, "ram:BuyerTradeParty"));
    r.steuervertreter = partei(d_.erster(v, "ram:SellerTaxRepresentativeTradeParty"));
    r.auftrag = t(v, "ram:SellerOrderReferencedDocument/ram:IssuerAssignedID");
    r.bestellung = t(v, "ram:BuyerOrderReferencedDocument/ram:IssuerAssignedID");
    r.vertrag = t(v, "ram:ContractReferencedDocument/ram:IssuerAssignedID");
    r.projekt = t(v, "ram:SpecifiedProcuringProject/ram:ID");
    r.projektname = t(v, "ram:SpecifiedProcuringProject/ram:Name");
    for (XmlKnoten* a : d_.knoten(v, "ram:AdditionalReferencedDocument")) {
      const std::string art = t(a, "ram:TypeCode");
      if (art == "50") {
        r.ausschreibung = t(a, "ram:IssuerAssignedID");
      } else if (art == "130") {
        r.objekt = t(a, "ram:IssuerAssignedID");
      } else {
        Anhang h;
        h.kennung = t(a, "ram:IssuerAssignedID");
        h.beschreibung = t(a, "ram:Name");
        h.uri = t(a, "ram:URIID");
        XmlKnoten* bin = d_.erster(a, "ram:AttachmentBinaryObject");
        h.eingebettet = bin != nullptr;
        h.dateiname = XmlDokument::attribut(bin, "filename");
        h.mime = XmlDokument::attribut(bin, "mimeCode");
        r.anhaenge.push_back(std::move(h));
      }
    }
  }

  void lieferung(XmlKnoten* l, Rechnung& r) {
    XmlKnoten* an = d_.erster(l, "ram:ShipToTradeParty");
    r.lieferung.name = t(an, "ram:Name");
    r.lieferung.ort = kennung(d_.erster(an, "ram:ID | ram:GlobalID"));
    r.lieferung.anschrift = anschrift(d_.erster(an, "ram:PostalTradeAddress"));
    r.lieferung.datum = datum(l, "ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime");
    r.versandanzeige = t(l, "ram:DespatchAdviceReferencedDocument/ram:IssuerAssignedID");
    r.wareneingang = t(l, "ram:ReceivingAdviceReferencedDocument/ram:IssuerAssignedID");
  }

  void abrechnung(XmlKnoten* a, Rechnung& r) {
    r.zahlung.glaeubiger_id = t(a, "ram:CreditorReferenceID");
    r.zahlung.verwendungszweck = t(a, "ram:PaymentReference");
    r.waehrung = t(a, "ram:InvoiceCurrencyCode");
    r.steuerwaehrung = t(a, "ram:TaxCurrencyCode");
    r.zahlungsempfaenger = partei(d_.erster(a, "ram:PayeeTradeParty"));
    for (XmlKnoten* m : d_.knoten(a, "ram:SpecifiedTradeSettlementPaymentMeans")) {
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
        if (konto.iban.empty()) konto.iban = t(k, "ram:ProprietaryID");
        konto.name = t(k, "ram:AccountName");
        konto.bic = t(m, "ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID");
        r.zahlung.konten.push_back(std::move(konto));
      }
    }
    for (XmlKnoten* s : d_.knoten(a, "ram:ApplicableTradeTax")) {
      r.steuern.push_back({t(s, "ram:BasisAmount"), t(s, "ram:CalculatedAmount"),
                           t(s, "ram:CategoryCode"), t(s, "ram:RateApplicablePercent"),
                           t(s, "ram:ExemptionReason"), t(s, "ram:ExemptionReasonCode")});
      if (r.steuerdatum.empty()) r.steuerdatum = datum(s, "ram:TaxPointDate");
    }
    r.zeitraum_von = datum(a, "ram:BillingSpecifiedPeriod/ram:StartDateTime");
    r.zeitraum_bis = datum(a, "ram:BillingSpecifiedPeriod/ram:EndDateTime");
    for (XmlKnoten* z : d_.knoten(a, "ram:SpecifiedTradeAllowanceCharge")) {
      r.abschlaege_zuschlaege.push_back(abschlag_zuschlag(z));
    }
    for (XmlKnoten* b : d_.knoten(a, "ram:SpecifiedTradePaymentTerms")) {
      const std::string text = t(b, "ram:Description");
      if (!text.empty()) {
        if (!r.zahlung.bedingungen.empty()) r.zahlung.bedingungen += "\n";
        r.zahlung.bedingungen += text;
      }
      if (r.faellig.empty()) r.faellig = datum(b, "ram:DueDateDateTime");
      if (r.zahlung.mandat.empty()) r.zahlung.mandat = t(b, "ram:DirectDebitMandateID");
    }
    XmlKnoten* s = d_.erster(a, "ram:SpecifiedTradeSettlementHeaderMonetarySummation");
    Summen& sum = r.summen;
    sum.positionen = t(s, "ram:LineTotalAmount");
    sum.zuschlaege = t(s, "ram:ChargeTotalAmount");
    sum.abschlaege = t(s, "ram:AllowanceTotalAmount");
    sum.netto = t(s, "ram:TaxBasisTotalAmount");
    // The VAT total in the invoice currency, and in the tax currency when that differs.
    for (XmlKnoten* st : d_.knoten(s, "ram:TaxTotalAmount")) {
      const std::string w = XmlDokument::attribut(st, "currencyID");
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
    for (XmlKnoten* v : d_.knoten(a, "ram:InvoiceReferencedDocument")) {
      r.vorrechnungen.push_back(
          {t(v, "ram:IssuerAssignedID"), datum(v, "ram:FormattedIssueDateTime")});
    }
    if (r.kontierung.empty())
      r.kontierung = t(a, "ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID");
  }

  XmlDokument& d_;
};

}  // namespace

bool ist_cii(const XmlDokument& d) {
  return XmlDokument::name(d.wurzel()) == "CrossIndustryInvoice" &&
         XmlDokument::namensraum(d.wurzel()) == kRsm;
}

Rechnung lies_cii(XmlDokument& d) { return CiiLeser(d).lies(); }

}  // namespace einvoice::lesen
