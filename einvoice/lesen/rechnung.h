// One incoming electronic invoice, whatever syntax it came in (UN/CEFACT CII or
// UBL 2.1, bare or inside a hybrid PDF): the business terms of the European
// invoice model, as texts.
//
// Every value is kept as the file states it (UTF-8, surrounding blanks removed):
// amounts and quantities as decimal numbers with a point ("1234.50"), dates in
// the file's own form ("20261224" in CII, "2026-12-24" in UBL), codes as codes.
// Formatting for people is the readable PDF's business (einvoice/lesbar/).
// A term the invoice does not carry is an empty text or an empty list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace einvoice::lesen {

// An identifier with the scheme it belongs to (the scheme may be empty).
struct Kennung {
  std::string wert;
  std::string schema;
};

struct Anschrift {
  std::string zeile1, zeile2, zeile3;
  std::string plz, ort, region, land;
};

struct Kontakt {
  std::string name, telefon, email;
};

// Seller, buyer, payee or tax representative.
struct Partei {
  std::string name;
  std::string handelsname;         // trading name
  std::vector<Kennung> kennungen;  // party identifiers (also the SEPA creditor ID in UBL)
  Kennung registernr;              // legal registration identifier
  std::string ust_id;              // VAT identifier
  std::string steuernummer;        // tax registration (national tax number)
  std::string rechtliches;         // additional legal information
  Kennung elektronische_adresse;   // electronic address and its scheme (EM, 9930, 0204, ...)
  Anschrift anschrift;
  Kontakt kontakt;
};

// An allowance (abschlag) or charge (zuschlag) on the document or on a line.
struct AbschlagZuschlag {
  bool zuschlag = false;
  std::string betrag, basis, prozent;
  std::string kategorie, satz;  // VAT category and rate (document level only)
  std::string grund, grund_code;
};

struct Merkmal {
  std::string name, wert;
};

struct Position {
  std::string id;
  std::string notiz;
  std::string objekt;  // invoiced object identifier of the line
  std::string menge, einheit;
  std::string nettobetrag;
  std::string bestellposition;  // referenced purchase order line
  std::string kontierung;       // buyer's accounting reference
  std::string von, bis;         // invoicing period of the line
  std::vector<AbschlagZuschlag> abschlaege_zuschlaege;
  std::string nettopreis, preisnachlass, bruttopreis;
  std::string basismenge, basiseinheit;  // the quantity the price is for
  std::string kategorie, satz;           // VAT category and rate
  std::string name, beschreibung;
  std::string verkaeufer_nr, kaeufer_nr;
  Kennung standard_nr;
  std::vector<Kennung> klassifikationen;
  std::string herkunft;  // country of origin
  std::vector<Merkmal> merkmale;
  // The lines this line is made of (UBL sub-invoice lines), each with its own
  // sub-lines; their amounts are inside this line's amount, never added to it.
  std::vector<Position> unterpositionen;
};

// One line of the VAT breakdown.
struct Steuer {
  std::string basis, betrag, kategorie, satz;
  std::string befreiungsgrund, befreiungscode;
};

struct Summen {
  std::string positionen, abschlaege, zuschlaege, netto, steuer;
  std::string steuer_buchwaehrung;  // VAT in the tax accounting currency
  std::string brutto, vorausbezahlt, rundung, faellig;
};

struct Konto {
  std::string iban, name, bic;
};

struct Zahlung {
  std::string code, text;        // payment means code (UNTDID 4461) and its text
  std::string verwendungszweck;  // remittance information
  std::vector<Konto> konten;     // credit transfer accounts
  std::string karte, karteninhaber;
  std::string mandat, glaeubiger_id, lastschriftkonto;
  std::string bedingungen;  // payment terms
};

// An amount the buyer pays through this invoice to someone other than the
// seller (a third-party payment): it is not part of the invoice total with
// VAT, but it is part of the amount due.
struct Drittzahlung {
  std::string art;  // what kind of payment, in the seller's words or code
  std::string betrag;
  std::string beschreibung;
};

struct Anhang {
  std::string kennung, beschreibung;
  std::string dateiname, mime;  // of an attachment carried in the file
  std::string uri;              // of an attachment kept elsewhere (never fetched)
  bool eingebettet = false;
  // The decoded content of an attachment carried in the file; empty with
  // `nicht_gelesen` saying why when it could not be taken (not Base64, over
  // the bounds below).
  std::string inhalt;
  std::string nicht_gelesen;
};

// Bounds on the attachments taken from one invoice: their number and the size
// of each after decoding. Beyond them an attachment is listed, not taken.
inline constexpr std::size_t kHoechstensAnhaenge = 50;
inline constexpr std::size_t kGroessterAnhang = 20u << 20;  // 20 MiB

struct Notiz {
  std::string code, text;
};

struct Vorrechnung {
  std::string nummer, datum;
};

struct Lieferung {
  std::string name;
  Kennung ort;
  std::string datum;
  Anschrift anschrift;
};

// Cii: UN/CEFACT CII D16B (XRechnung, EN 16931, ZUGFeRD 2, Factur-X);
// Zugferd1: the CrossIndustryDocument of ZUGFeRD 1.0.
enum class Syntax { Cii, Ubl, Zugferd1 };

struct Rechnung {
  Syntax syntax = Syntax::Cii;
  std::string nummer;
  std::string art;  // invoice type code (UNTDID 1001): 380, 381, 384, ...
  std::string datum, faellig, steuerdatum;
  std::string waehrung, steuerwaehrung;
  std::string kaeuferreferenz;  // buyer reference, the Leitweg-ID for public buyers
  std::string projekt, projektname, vertrag, bestellung, auftrag;
  std::string wareneingang, versandanzeige, lieferschein, ausschreibung, objekt, kontierung;
  std::string prozess, spezifikation;  // business process and specification identifiers
  std::string zeitraum_von, zeitraum_bis;
  std::vector<Notiz> notizen;
  std::vector<Vorrechnung> vorrechnungen;
  Partei verkaeufer, kaeufer, zahlungsempfaenger, steuervertreter;
  Lieferung lieferung;
  Zahlung zahlung;
  std::vector<AbschlagZuschlag> abschlaege_zuschlaege;
  std::vector<Steuer> steuern;
  Summen summen;
  std::vector<Drittzahlung> drittzahlungen;
  std::vector<Anhang> anhaenge;
  std::vector<Position> positionen;
};

}  // namespace einvoice::lesen
