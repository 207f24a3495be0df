#include "einvoice/cii_dokument.h"

#include <optional>
#include <string_view>
#include <vector>

#include "einvoice/wandeln_utf8.h"
#include "einvoice/zahlwert.h"
#include "platform/text/datum.h"
#include "platform/text/programmtext.h"
#include "platform/text/zahl.h"

namespace einvoice {
namespace {

// The reverse-charge wording of seller information and exemption reason,
// written as it stands (ä and ü already in UTF-8, quotes as entities).
constexpr std::string_view kReverseCharge =
    "Der Rechnungsausweis erfolgt ohne Umsatzsteuer (&quot;Reverse-Charge-Verfahren&quot;). "
    "Die Umsatzsteuer ist vom Leistungsempfänger anzumelden und abzuführen.";

// Names the record field of invoice line n: feldname(2, "Menge") gives "L2_Menge". n is not
// checked; the callers pass 1 to 4.
std::string feldname(int n, std::string_view teil) {
  return "L" + std::to_string(n) + "_" + std::string(teil);
}

// Collects the document as indented lines. The indent is a count of blanks, so the callers keep
// the nesting depth by passing 0, 3, 6 and so on per level.
class Zeilen {
 public:
  void fest(int einzug, std::string_view text) {
    zeilen_.push_back(std::string(static_cast<std::size_t>(einzug), ' ') + std::string(text));
  }
  // An element with a field value between its tags.
  void wert(int einzug, std::string_view auf, std::string_view inhalt, std::string_view zu) {
    // Only inhalt passes through xml_wert; the opening and closing tags, with any attributes, are
    // used as given.
    fest(einzug, std::string(auf) + xml_wert(inhalt) + std::string(zu));
  }
  std::string text() const {
    std::string r;
    for (std::size_t i = 0; i < zeilen_.size(); ++i) {
      // Lines are joined by CR LF with none after the last, so the lines a, b and c give
      // "a\r\nb\r\nc".
      if (i > 0) r += "\r\n";
      r += zeilen_[i];
    }
    return r;
  }

 private:
  std::vector<std::string> zeilen_;
};

// Writes the XML declaration, the root element with its namespaces, the document context
// identifiers and the ExchangedDocument (number, date, note). It then leaves
// SupplyChainTradeTransaction open for the elements that follow.
void kopf(Zeilen& z, const Rechnungssatz& s, const Abgeleitet& a) {
  z.fest(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  z.fest(0,
         "<rsm:CrossIndustryInvoice "
         "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"");
  z.fest(6, "xmlns:qdt=\"urn:un:unece:uncefact:data:standard:QualifiedDataType:100\"");
  z.fest(6,
         "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
         "ReusableAggregateBusinessInformationEntity:100\"");
  z.fest(6, "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"");
  z.fest(6, "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">");
  z.fest(3, "<rsm:ExchangedDocumentContext>");
  z.fest(6, "<ram:BusinessProcessSpecifiedDocumentContextParameter>");
  z.fest(9, "<ram:ID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</ram:ID>");
  z.fest(6, "</ram:BusinessProcessSpecifiedDocumentContextParameter>");
  z.fest(6, "<ram:GuidelineSpecifiedDocumentContextParameter>");
  z.fest(9,
         "<ram:ID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0</ram:ID>");
  z.fest(6, "</ram:GuidelineSpecifiedDocumentContextParameter>");
  z.fest(3, "</rsm:ExchangedDocumentContext>");
  z.fest(3, "<rsm:ExchangedDocument>");
  z.wert(6, "<ram:ID>", s["Rech_Nummer"], "</ram:ID>");
  z.fest(6, "<ram:TypeCode>380</ram:TypeCode>");
  z.fest(6, "<ram:IssueDateTime>");
  z.wert(9, "<udt:DateTimeString format=\"102\">", s["Rech_Datum"], "</udt:DateTimeString>");
  z.fest(6, "</ram:IssueDateTime>");
  z.fest(6, "<ram:IncludedNote>");
  // The note is the RevCharge wording from berechne_abgeleitete, not kReverseCharge.
  z.wert(9, "<ram:Content>", a.RevCharge, "</ram:Content>");
  z.fest(6, "</ram:IncludedNote>");
  z.fest(3, "</rsm:ExchangedDocument>");
  z.fest(3, "<rsm:SupplyChainTradeTransaction>");
}

// Writes one line item for invoice line n. The same Bezeichnung serves as seller ID, name and
// description, and the price, quantity and line total are written as stored in the L<n>_ fields,
// without reformatting.
void position(Zeilen& z, const Rechnungssatz& s, int n) {
  const std::string& bezeichnung = s[feldname(n, "Bezeichnung")];
  z.fest(6, "<ram:IncludedSupplyChainTradeLineItem>");
  z.fest(9, "<ram:AssociatedDocumentLineDocument>");
  z.fest(12, "<ram:LineID>" + std::to_string(n) + "</ram:LineID>");
  z.fest(9, "</ram:AssociatedDocumentLineDocument>");
  z.fest(9, "<ram:SpecifiedTradeProduct>");
  z.wert(12, "<ram:SellerAssignedID>", bezeichnung, "</ram:SellerAssignedID>");
  z.wert(12, "<ram:Name>", bezeichnung, "</ram:Name>");
  z.wert(12, "<ram:Description>", bezeichnung, "</ram:Description>");
  z.fest(9, "</ram:SpecifiedTradeProduct>");
  z.fest(9, "<ram:SpecifiedLineTradeAgreement>");
  z.fest(12, "<ram:NetPriceProductTradePrice>");
  z.wert(15, "<ram:ChargeAmount>", s[feldname(n, "Einzelpreis")], "</ram:ChargeAmount>");
  z.fest(12, "</ram:NetPriceProductTradePrice>");
  z.fest(9, "</ram:SpecifiedLineTradeAgreement>");
  z.fest(9, "<ram:SpecifiedLineTradeDelivery>");
  z.wert(12, "<ram:BilledQuantity unitCode=\"XPP\">", s[feldname(n, "Menge")],
         "</ram:BilledQuantity>");
  z.fest(9, "</ram:SpecifiedLineTradeDelivery>");
  z.fest(9, "<ram:SpecifiedLineTradeSettlement>");
  z.fest(12, "<ram:ApplicableTradeTax>");
  z.fest(15, "<ram:TypeCode>VAT</ram:TypeCode>");
  // Every line carries the same fixed tax category and a zero rate, matching the fixed category
  // and the zero tax total of the settlement part.
  z.fest(15, "<ram:CategoryCode>AE</ram:CategoryCode>");
  z.fest(15, "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>");
  z.fest(12, "</ram:ApplicableTradeTax>");
  z.fest(12, "<ram:SpecifiedTradeSettlementLineMonetarySummation>");
  z.wert(15, "<ram:LineTotalAmount>", s[feldname(n, "Gesamtpreis")], "</ram:LineTotalAmount>");
  z.fest(12, "</ram:SpecifiedTradeSettlementLineMonetarySummation>");
  z.fest(9, "</ram:SpecifiedLineTradeSettlement>");
  z.fest(6, "</ram:IncludedSupplyChainTradeLineItem>");
}

// Writes seller and buyer. Kunden_Nummer serves as both buyer reference and buyer ID, and
// Liefer_VAT appears three times: as the legal ID and in two tax registrations with different
// schemes. Liefer_Mail appears twice, as the contact address and as the electronic address.
void vereinbarung(Zeilen& z, const Rechnungssatz& s) {
  z.fest(6, "<ram:ApplicableHeaderTradeAgreement>");
  z.wert(9, "<ram:BuyerReference>", s["Kunden_Nummer"], "</ram:BuyerReference>");
  z.fest(9, "<ram:SellerTradeParty>");
  z.wert(12, "<ram:Name>", s["Lieferant"], "</ram:Name>");
  z.fest(12, "<ram:Description>" + std::string(kReverseCharge) + "</ram:Description>");
  z.fest(12, "<ram:SpecifiedLegalOrganization>");
  z.wert(15, "<ram:ID>", s["Liefer_VAT"], "</ram:ID>");
  z.wert(15, "<ram:TradingBusinessName>", s["Lieferant"], "</ram:TradingBusinessName>");
  z.fest(12, "</ram:SpecifiedLegalOrganization>");
  z.fest(12, "<ram:DefinedTradeContact>");
  z.wert(15, "<ram:PersonName>", s["Liefer_MA"], "</ram:PersonName>");
  z.fest(15, "<ram:TelephoneUniversalCommunication>");
  z.wert(18, "<ram:CompleteNumber>", s["Liefer_Tel"], "</ram:CompleteNumber>");
  z.fest(15, "</ram:TelephoneUniversalCommunication>");
  z.fest(15, "<ram:EmailURIUniversalCommunication>");
  z.wert(18, "<ram:URIID>", s["Liefer_Mail"], "</ram:URIID>");
  z.fest(15, "</ram:EmailURIUniversalCommunication>");
  z.fest(12, "</ram:DefinedTradeContact>");
  z.fest(12, "<ram:PostalTradeAddress>");
  z.wert(15, "<ram:PostcodeCode>", s["Liefer_PLZ"], "</ram:PostcodeCode>");
  z.wert(15, "<ram:LineOne>", s["Liefer_Strasse"], "</ram:LineOne>");
  z.wert(15, "<ram:CityName>", s["Liefer_Ort"], "</ram:CityName>");
  z.wert(15, "<ram:CountryID>", s["Liefer_Land"], "</ram:CountryID>");
  z.fest(12, "</ram:PostalTradeAddress>");
  z.fest(12, "<ram:URIUniversalCommunication>");
  z.wert(15, "<ram:URIID schemeID=\"EM\">", s["Liefer_Mail"], "</ram:URIID>");
  z.fest(12, "</ram:URIUniversalCommunication>");
  z.fest(12, "<ram:SpecifiedTaxRegistration>");
  z.wert(15, "<ram:ID schemeID=\"VA\">", s["Liefer_VAT"], "</ram:ID>");
  z.fest(12, "</ram:SpecifiedTaxRegistration>");
  z.fest(12, "<ram:SpecifiedTaxRegistration>");
  z.wert(15, "<ram:ID schemeID=\"FC\">", s["Liefer_VAT"], "</ram:ID>");
  z.fest(12, "</ram:SpecifiedTaxRegistration>");
  z.fest(9, "</ram:SellerTradeParty>");
  z.fest(9, "<ram:BuyerTradeParty>");
  z.wert(12, "<ram:ID>", s["Kunden_Nummer"], "</ram:ID>");
  z.wert(12, "<ram:Name>", s["Kunde"], "</ram:Name>");
  z.fest(12, "<ram:DefinedTradeContact>");
  z.wert(15, "<ram:PersonName>", s["Kunde_MA"], "</ram:PersonName>");
  z.fest(15, "<ram:EmailURIUniversalCommunication>");
  z.wert(18, "<ram:URIID>", s["Kunde_MAMail"], "</ram:URIID>");
  z.fest(15, "</ram:EmailURIUniversalCommunication>");
  z.fest(12, "</ram:DefinedTradeContact>");
  z.fest(12, "<ram:PostalTradeAddress>");
  z.wert(15, "<ram:PostcodeCode>", s["Kunde_PLZ"], "</ram:PostcodeCode>");
  z.wert(15, "<ram:LineOne>", s["Kunde_Strasse"], "</ram:LineOne>");
  z.wert(15, "<ram:CityName>", s["Kunde_Ort"], "</ram:CityName>");
  z.wert(15, "<ram:CountryID>", s["Kunde_Land"], "</ram:CountryID>");
  z.fest(12, "</ram:PostalTradeAddress>");
  z.fest(12, "<ram:URIUniversalCommunication>");
  z.wert(15, "<ram:URIID schemeID=\"EM\">", s["Kunde_Mail"], "</ram:URIID>");
  z.fest(12, "</ram:URIUniversalCommunication>");
  z.fest(12, "<ram:SpecifiedTaxRegistration>");
  z.wert(15, "<ram:ID schemeID=\"VA\">", s["Kunde_VAT"], "</ram:ID>");
  z.fest(12, "</ram:SpecifiedTaxRegistration>");
  z.fest(9, "</ram:BuyerTradeParty>");
  z.fest(6, "</ram:ApplicableHeaderTradeAgreement>");
}

// Writes the delivery date, the payment means with IBAN and BIC, the tax breakdown, the payment
// terms and the header sums. It then closes the transaction and root elements opened by kopf, so
// it must be the last writer.
void lieferung_und_abrechnung(Zeilen& z, const Rechnungssatz& s, const Abgeleitet& a) {
  z.fest(6, "<ram:ApplicableHeaderTradeDelivery>");
  z.fest(9, "<ram:ActualDeliverySupplyChainEvent>");
  z.fest(12, "<ram:OccurrenceDateTime>");
  z.wert(15, "<udt:DateTimeString format=\"102\">", s["Liefer_Datum"], "</udt:DateTimeString>");
  z.fest(12, "</ram:OccurrenceDateTime>");
  z.fest(9, "</ram:ActualDeliverySupplyChainEvent>");
  z.fest(6, "</ram:ApplicableHeaderTradeDelivery>");
  z.fest(6, "<ram:ApplicableHeaderTradeSettlement>");
  z.fest(9, "<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>");
  z.fest(9, "<ram:SpecifiedTradeSettlementPaymentMeans>");
  z.fest(12, "<ram:TypeCode>58</ram:TypeCode>");
  z.fest(12, "<ram:PayeePartyCreditorFinancialAccount>");
  z.wert(15, "<ram:IBANID>", s["Liefer_IBAN"], "</ram:IBANID>");
  z.wert(15, "<ram:AccountName>", s["Lieferant"], "</ram:AccountName>");
  z.fest(12, "</ram:PayeePartyCreditorFinancialAccount>");
  z.fest(12, "<ram:PayeeSpecifiedCreditorFinancialInstitution>");
  z.wert(15, "<ram:BICID>", s["Liefer_BIC"], "</ram:BICID>");
  z.fest(12, "</ram:PayeeSpecifiedCreditorFinancialInstitution>");
  z.fest(9, "</ram:SpecifiedTradeSettlementPaymentMeans>");
  z.fest(9, "<ram:ApplicableTradeTax>");
  // The tax breakdown uses Total_Preis as its basis and Total_MwSt as the tax;
  // berechne_abgeleitete always sets Total_MwSt to "0.00".
  z.wert(12, "<ram:CalculatedAmount>", a.Total_MwSt, "</ram:CalculatedAmount>");
  z.fest(12, "<ram:TypeCode>VAT</ram:TypeCode>");
  z.fest(12, "<ram:ExemptionReason>" + std::string(kReverseCharge) + "</ram:ExemptionReason>");
  z.wert(12, "<ram:BasisAmount>", a.Total_Preis, "</ram:BasisAmount>");
  z.fest(12, "<ram:CategoryCode>AE</ram:CategoryCode>");
  z.fest(12, "<ram:RateApplicablePercent>0.00</ram:RateApplicablePercent>");
  z.fest(9, "</ram:ApplicableTradeTax>");
  // The payment terms carry no description: an empty element would make every
  // invoice fail the XRechnung rules.
  z.fest(9, "<ram:SpecifiedTradePaymentTerms>");
  z.fest(12, "<ram:DueDateDateTime>");
  // The due date comes only from berechne_abgeleitete; when the invoice date is unusable, it stays
  // as Abgeleitet starts it.
  z.wert(15, "<udt:DateTimeString format=\"102\">", a.Zahl_Datum, "</udt:DateTimeString>");
  z.fest(12, "</ram:DueDateDateTime>");
  z.fest(9, "</ram:SpecifiedTradePaymentTerms>");
  z.fest(9, "<ram:SpecifiedTradeSettlementHeaderMonetarySummation>");
  // Line total, tax basis, grand total and payable amount are all Total_Preis, which agrees with
  // the zero tax because the document writes no tax amount, allowance or prepayment.
  z.wert(12, "<ram:LineTotalAmount>", a.Total_Preis, "</ram:LineTotalAmount>");
  z.wert(12, "<ram:TaxBasisTotalAmount>", a.Total_Preis, "</ram:TaxBasisTotalAmount>");
  z.wert(12, "<ram:TaxTotalAmount currencyID=\"EUR\">", a.Total_MwSt, "</ram:TaxTotalAmount>");
  z.wert(12, "<ram:GrandTotalAmount>", a.Total_Preis, "</ram:GrandTotalAmount>");
  z.wert(12, "<ram:DuePayableAmount>", a.Total_Preis, "</ram:DuePayableAmount>");
  z.fest(9, "</ram:SpecifiedTradeSettlementHeaderMonetarySummation>");
  z.fest(6, "</ram:ApplicableHeaderTradeSettlement>");
  z.fest(3, "</rsm:SupplyChainTradeTransaction>");
  z.fest(0, "</rsm:CrossIndustryInvoice>");
}

}  // namespace

// A line counts as present when its Gesamtpreis reads as a nonzero number through zahlwert. A line
// with a quantity and a price but a zero total is left out of the XML.
bool position_aktiv(const Rechnungssatz& satz, int n) {
  return zahlwert(satz[feldname(n, "Gesamtpreis")]) != 0.0;
}

// Derives the totals, the due date and the note from the record. cii_dokument and the rule check
// both take the resulting Abgeleitet, so these values are computed once and passed along.
Abgeleitet berechne_abgeleitete(const Rechnungssatz& satz) {
  Abgeleitet a;
  double summe = 0.0;
  // All four lines are summed without position_aktiv, which gives the same result because a
  // skipped line adds zero. For example, 19.99 + 80.01 + 0 + 0 gives 100.00 after rounding.
  for (int n = 1; n <= 4; ++n) summe += zahlwert(satz[feldname(n, "Gesamtpreis")]);
  summe = plat::text::runde(summe, 2);
  // Rounding a small negative sum can give -0.0, which compares equal to 0.0; assigning 0.0
  // replaces it with positive zero.
  if (summe == 0.0) summe = 0.0;  // no "-0.00"
  // Written in full with two decimals: a fixed 8-character field would overflow
  // from 100000.00 on.
  a.Total_Preis = plat::text::zahl_ohne_breite(summe, 2);
  a.Total_MwSt = "0.00";
  // An invoice date that is no calendar date gives no due date rather than a guessed one.
  if (auto d = plat::text::Datum::aus_dtos(satz["Rech_Datum"]); d && !d->leer()) {
    // The due date is ten days after the invoice date, so 20261225 gives 20270104. A result past
    // year 9999 is dropped because its year no longer fits in four digits.
    const plat::text::Datum faellig = d->plus_tage(10);
    if (faellig.jahr() <= 9999) a.Zahl_Datum = faellig.dtos();
  }
  // The wording the law requires for an invoice whose tax the recipient owes.
  a.RevCharge = plat::text::cp850("Steuerschuldnerschaft des Leistungsempfängers.");
  return a;
}

std::string cii_dokument(const Rechnungssatz& satz, const Abgeleitet& abgeleitet) {
  Zeilen z;
  kopf(z, satz, abgeleitet);
  for (int n = 1; n <= 4; ++n) {
    if (position_aktiv(satz, n)) position(z, satz, n);
  }
  vereinbarung(z, satz);
  lieferung_und_abrechnung(z, satz, abgeleitet);
  return z.text();
}

}  // namespace einvoice
