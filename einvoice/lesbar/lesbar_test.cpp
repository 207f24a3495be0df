// The readable PDF: German number and date forms, unit words, the GiroCode's
// payload and what a banking app decodes from the page, and the PDF's text
// (pdftotext) for the invoices in einvoice/lesen/testdaten and a long one.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "einvoice/lesbar/anhaenge.h"
#include "einvoice/lesbar/codelisten.h"
#include "einvoice/lesbar/format.h"
#include "einvoice/lesbar/girocode.h"
#include "einvoice/lesbar/lesbar_pdf.h"
#include "einvoice/lesbar/seiten.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/programme/programm_ausgabe.h"

namespace einvoice::lesbar {
namespace {

namespace fs = std::filesystem;
using bt::test::fuehre_aus;
using bt::test::sh;

// Each case pairs what a formatter returns with the German text it must give; the loop streams the
// index, so a failure names its case. betrag writes a dot decimal with a comma, groups thousands
// with dots, shows at least two decimals and turns EUR or no currency into €, while "-0.00" loses
// its minus. abzug turns the sign round: "21.37" becomes "-21,37 €" and "-5" becomes "5,00 €".
// zahl drops trailing zeros ("0.800" gives "0,8", "12500.0" gives "12.500"). datum takes YYYYMMDD
// or YYYY-MM-DD and leaves a date with a time as it stands.
TEST(LesbarFormat, GermanNumbersDatesAndUnits) {
  struct Fall {
    std::string ist, soll;
  };
  // summe adds decimal strings and gives "" when one is not a decimal number or, as with the
  // seventeen nines, too long; unknown unit codes such as ZZ9 come back unchanged.
  const std::vector<Fall> faelle = {
      {betrag("1234.5", "EUR"), "1.234,50 €"},
      {betrag("1234567.891", "EUR"), "1.234.567,891 €"},
      {betrag("-7", "CHF"), "-7,00 CHF"},
      {betrag("0.00", ""), "0,00 €"},
      {betrag("-0.00", "EUR"), "0,00 €"},
      {betrag("65,00", "EUR"), "65,00 €"},  // not a decimal number: shown as it stands
      {betrag("", "EUR"), ""},
      {abzug("21.37", "EUR"), "-21,37 €"},
      {abzug("0.00", "EUR"), "0,00 €"},  // nothing taken off carries no minus
      {abzug("-5", "EUR"), "5,00 €"},
      {abzug("+5", "EUR"), "-5,00 €"},
      {abzug("", "EUR"), ""},
      {summe({"19.96", "10"}), "29.96"},
      {summe({"0.5", "-1.25"}), "-0.75"},
      {summe({"1", "2"}), "3"},
      {summe({"65,00", "1"}), ""},  // not a decimal number: no sum made up
      {summe({"99999999999999999", "1"}), ""},
      {zahl("0.800"), "0,8"},
      {zahl("100"), "100"},
      {zahl("12500.0"), "12.500"},
      {prozent("19.00"), "19 %"},
      {prozent("5.5"), "5,5 %"},
      {datum("20261224"), "24.12.2026"},
      {datum("2026-12-24"), "24.12.2026"},
      {datum("2026-12-24T10:00"), "2026-12-24T10:00"},
      {iban("DE02120300000000202051"), "DE02 1203 0000 0000 2020 51"},
      {einheit("C62"), "Stück"},
      {einheit("HUR"), "Stunde"},
      {einheit("HUR", true), "Stunden"},
      {einheit("MTQ", true), "Kubikmeter"},
      {einheit("ZZ9"), "ZZ9"},
      {rechnungsart("381"), "Gutschrift"},
      {rechnungsart("384"), "Korrigierte Rechnung"},
      {befreiung("AE", ""), "Steuerschuldnerschaft des Leistungsempfängers"},
      {befreiung("E", ""), ""},
  };
  for (std::size_t i = 0; i < faelle.size(); ++i) EXPECT_EQ(faelle[i].ist, faelle[i].soll) << i;
}

// The smallest invoice that does get a GiroCode: payment code 58, EUR, one account with IBAN and
// BIC, and 1500.5 due. Each GiroCode case below changes one thing in it.
lesen::Rechnung zahlbar() {
  lesen::Rechnung r;
  r.nummer = "RE-17";
  r.waehrung = "EUR";
  r.verkaeufer.name = "Blumenhaus Größe";
  r.zahlung.code = "58";
  r.zahlung.konten.push_back({"DE02 1203 0000 0000 2020 51", "", "BYLADEM1001"});
  r.summen.faellig = "1500.5";
  return r;
}

// The expected payloads read: the fixed header, the BIC (or an empty line), the name, the IBAN
// without blanks, "EUR" and the amount with two decimals (1500.5 gives EUR1500.50), two empty
// lines, then the invoice number as the reference. An empty expectation means no code at all.
TEST(GiroCode, PayloadForCreditTransfersOnly) {
  struct Fall {
    const char* name;
    // Changes the fresh base invoice into this case's invoice.
    void (*aendere)(lesen::Rechnung&);
    std::string soll;  // "" = no code
  };
  // The first four lines, the same in every payload that is made.
  const std::string kopf = "BCD\n002\n1\nSCT\n";
  const std::vector<Fall> faelle = {
      {"plain", [](lesen::Rechnung&) {},
       kopf + "BYLADEM1001\nBlumenhaus Größe\nDE02120300000000202051\nEUR1500.50\n\n\nRE-17"},
      {"account name first, no BIC",
       [](lesen::Rechnung& r) {
         // The account's own holder name comes before both the payee and the seller; with no BIC
         // its line stays empty.
         r.zahlung.konten[0].name = "Konto Größe";
         r.zahlung.konten[0].bic = "";
         r.zahlungsempfaenger.name = "Factoring";
       },
       kopf + "\nKonto Größe\nDE02120300000000202051\nEUR1500.50\n\n\nRE-17"},
      {"payee before seller", [](lesen::Rechnung& r) { r.zahlungsempfaenger.name = "Factoring"; },
       kopf + "BYLADEM1001\nFactoring\nDE02120300000000202051\nEUR1500.50\n\n\nRE-17"},
      {"name cut at 70 characters",
       [](lesen::Rechnung& r) { r.verkaeufer.name = std::string(69, 'x') + "ÖÄÜ"; },
       kopf + "BYLADEM1001\n" + std::string(69, 'x') +
           "Ö\nDE02120300000000202051\nEUR1500.50\n\n\nRE-17"},
      {"payload held to 331 bytes: the reference is cut",
       [](lesen::Rechnung& r) {
         // 80 three-byte euro signs are cut to 70 characters, 210 bytes; with a 140-character
         // number the payload would pass 331 bytes, so only the reference is shortened.
         r.verkaeufer.name.clear();
         for (int i = 0; i < 80; ++i) r.verkaeufer.name += "€";  // 3 bytes each, cut at 70
         r.nummer = std::string(140, 'n');
       },
       [] {
         std::string name;
         for (int i = 0; i < 70; ++i) name += "€";
         const std::string vorn = "BCD\n002\n1\nSCT\nBYLADEM1001\n" + name +
                                  "\nDE02120300000000202051\nEUR1500.50\n\n\n";
         // The reference fills exactly what is left of the 331 bytes after the fixed part.
         return vorn + std::string(331 - vorn.size(), 'n');
       }()},
      {"other currency", [](lesen::Rechnung& r) { r.waehrung = "CHF"; }, ""},
      {"direct debit", [](lesen::Rechnung& r) { r.zahlung.code = "59"; }, ""},
      {"no account", [](lesen::Rechnung& r) { r.zahlung.konten.clear(); }, ""},
      {"not an IBAN", [](lesen::Rechnung& r) { r.zahlung.konten[0].iban = "12345678"; }, ""},
      {"nothing due", [](lesen::Rechnung& r) { r.summen.faellig = "0.00"; }, ""},
      {"negative", [](lesen::Rechnung& r) { r.summen.faellig = "-5.00"; }, ""},
      {"fractions of a cent", [](lesen::Rechnung& r) { r.summen.faellig = "1.005"; }, ""},
      {"too much", [](lesen::Rechnung& r) { r.summen.faellig = "1000000000.00"; }, ""},
  };
  // Each case starts from a new base invoice, so no change carries over into the next case.
  for (const Fall& f : faelle) {
    lesen::Rechnung r = zahlbar();
    f.aendere(r);
    EXPECT_EQ(girocode_nutzdaten(r), f.soll) << f.name;
    // girocode has a value exactly when the payload is not empty.
    EXPECT_EQ(girocode(r).has_value(), !f.soll.empty()) << f.name;
  }
}

// Drawing text needs a QGuiApplication, so the suite shares one; each test gets its own temporary
// folder for the PDFs it writes.
class LesbarPdf : public ::testing::Test {
 protected:
  // Made before the first test draws and dropped after the last, so it outlives every fixture
  // instance.
  static void SetUpTestSuite() { qt_ = std::make_unique<QtOhneBildschirm>(); }
  static void TearDownTestSuite() { qt_.reset(); }

  // Writes the PDF's bytes in binary mode into the test's folder; a second call with the same name
  // overwrites the file.
  fs::path schreibe(const lesen::Rechnung& r, const std::string& name) {
    const fs::path p = fs::path(ordner_.pfad()) / name;
    std::ofstream(p, std::ios::binary) << lesbares_pdf(r);
    return p;
  }
  // A reading error fails the test but still returns an empty invoice, so the test goes on and
  // reports what else is wrong.
  static lesen::Rechnung lies(const std::string& name) {
    lesen::Gelesen g =
        lesen::lies_rechnung_datei(fs::path(BT_SOURCE_DIR) / "einvoice/lesen/testdaten" / name);
    EXPECT_EQ(g.fehler, "");
    return g.rechnung.value_or(lesen::Rechnung{});
  }
  // The PDF's text without any white space, so that the check does not hang
  // on how pdftotext spaces the columns.
  static std::string text(const fs::path& pdf, int seite = 0) {
    // "-" sends the text to standard output; with seite 0 the whole document is read, otherwise
    // only that page via -f and -l.
    std::string befehl = "pdftotext -layout -enc UTF-8 ";
    if (seite > 0) befehl += "-f " + std::to_string(seite) + " -l " + std::to_string(seite) + " ";
    return ohne_blanks(fuehre_aus(befehl + sh(pdf.string()) + " - 2>/dev/null").aus);
  }
  static std::string ohne_blanks(const std::string& s) {
    std::string r;
    for (char c : s) {
      // The cast keeps UTF-8 bytes above 127 from reaching isspace as negative values.
      if (!std::isspace(static_cast<unsigned char>(c))) r += c;
    }
    return r;
  }
  // The page count from pdfinfo's "Pages:" line, or -1 when that line is missing.
  static int seiten(const fs::path& pdf) {
    std::smatch m;
    const std::string info = fuehre_aus("pdfinfo " + sh(pdf.string()) + " 2>/dev/null").aus;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
  }

  static std::unique_ptr<QtOhneBildschirm> qt_;
  bt::test::TempOrdner ordner_;
};
std::unique_ptr<QtOhneBildschirm> LesbarPdf::qt_;

// Every test invoice is drawn and its page text searched for each expected phrase; both sides lose
// their blanks, so only the order of the characters counts, not the layout of the columns.
TEST_F(LesbarPdf, TextHoldsEveryFieldWithGermanAmounts) {
  struct Fall {
    const char* datei;
    std::vector<std::string> soll;
  };
  const std::vector<Fall> faelle = {
      {"cii_mehrere_saetze.xml",
       {"Rechnung", "Nr. RE-2026-0815", "vom 15.03.2026",
        // parties
        "Blumenhaus Größe & Söhne GmbH", "Handelsname: Blumen Größe", "Friedhofsweg 7",
        "Hinterhaus", "49074 Osnabrück", "USt-IdNr.: DE123456789", "Steuernummer: 66/123/45678",
        "Registernummer: HRB 12345", "rechnung@blumen-groesse.example (E-Mail)",
        "Kontakt: Zoë Größe", "Telefon: +49 541 1234", "Rechtliche Angaben: Geschäftsführerin",
        "Bestattungshaus Lindenhof <b>fett</b> & Co. KG", "Kennung: K-10472", "Große Straße 5",
        "Kontakt: Jürgen Kranich", "Lieferung an", "Trauerhalle Hasefriedhof", "Hasestraße 60",
        // details
        "Rechnungsart 380 – Rechnung", "Fälligkeitsdatum 29.03.2026", "Leistungsdatum 14.03.2026",
        "Käuferreferenz (Leitweg-ID) 04011000-12345-34", "Bestellnummer BEST-4711",
        "Auftragsnummer AUF-551", "Vertragsnummer V-2025-17", "Projekt P-88 – Friedhofsbepflanzung",
        "Vorausgegangene Rechnung RE-2026-0700 vom 01.02.2026",
        // lines with their allowances and charges
        "1 Trauerkranz Eiche", "Kranz aus Eichenlaub, 60 cm", "Hinweis: Schleife in Weiß",
        "Bestellposition: 10", "Zuschlag: Schleife (ABL – Zusätzliche Verpackung) = 10,00 €",
        "2 Stück 80,00 € 19 % 170,00 €", "3 Stunden 45,00 € 19 % 128,25 €",
        "Abschlag: Stammkundenrabatt (95 – Rabatt) 5 % von 135,00 € = 6,75 €",
        "Bruttopreis 1,50 €, Nachlass 0,30 €", "100 Stück 1,20 € 7 % 120,00 €",
        "Grabkerzen <b>rot</b>", "Artikelnummer des Verkäufers: K-12",
        "Artikelnummer des Käufers: B-77", "GTIN: 4012345678901", "Klassifikation: 3411 (STI)",
        "Herkunftsland: PL", "Brenndauer: 40 Stunden", "Zeitraum: 01.03.2026 – 10.03.2026",
        "Buchungsreferenz: 4711-K", "12 Stück 2,50 € 7 % 30,00 €",
        // document level, VAT, totals
        "Abschlag Treuerabatt (95 – Rabatt) 19 % -10,00 €",
        "Zuschlag Lieferung zur Trauerhalle (FC – Frachtkosten) 19 % 15,00 €",
        "S – Normalsatz 19 % 303,25 € 57,62 €", "S – Normalsatz 7 % 150,00 € 10,50 €",
        "Summe der Positionen (netto) 448,25 €", "Summe der Abschläge -10,00 €",
        "Summe der Zuschläge 15,00 €", "Gesamtbetrag netto 453,25 €", "Umsatzsteuer 68,12 €",
        "Gesamtbetrag brutto 521,37 €", "Bereits gezahlt -21,37 €", "Zahlbetrag 500,00 €",
        // payment, notes, attachments
        "Zahlungsart 58 – SEPA-Überweisung", "Kontoinhaber Blumenhaus Größe",
        "IBAN DE02 1203 0000 0000 2020 51", "BIC BYLADEM1001", "Verwendungszweck RE-2026-0815",
        "Zahlungsbedingungen Zahlbar innerhalb von 14 Tagen ohne Abzug.", "GiroCode",
        "Allgemeine Information Trauerfloristik", "Registerangaben Amtsgericht Osnabrück HRB 12345",
        "LS-17 Lieferschein lieferschein.pdf (application/pdf)",
        "als Dateianhang dieses PDF: lieferschein.pdf",
        "extern: https://blumen-groesse.example/fotos/kranz.jpg"}},
      {"ubl_rechnung.xml",
       {"Nr. ST-2026-042",
        "Steinmetzbetrieb Öztürk GmbH",
        "Handelsname: Steinmetz Öztürk",
        "Werkstatt im Hof",
        "Nordrhein-Westfalen",
        "Kontakt: Ayşe Öztürk",
        "991-01234-55 (Leitweg-ID)",
        "Zahlungsempfänger",
        "Factoring Nord GmbH",
        "Registernummer: HRB 999",
        "Steuervertreter des Verkäufers",
        "Steuerkanzlei Weiß",
        "USt-IdNr.: DE444555666",
        "Ort: 4000001000005 (GLN)",
        "Leistungszeitraum 01.03.2026 – 31.03.2026",
        "Steuerdatum 31.03.2026",
        "Ausschreibung / Los LOS-3",
        "Versandanzeige VA-5",
        "Wareneingangsmeldung WE-6",
        "Objektkennung OBJ-7-3",
        "Buchungsreferenz KST-4400",
        "0,8 Kubikmeter 250,00 € 19 % 200,00 €",
        "1 Pauschale 120,00 € 0 % 120,00 €",
        "1 Stück 1.800,00 € 19 % 1.800,00 €",
        "E – Steuerbefreit 0 % 120,00 € 0,00 € Friedhofsgebühr, durchlaufender Posten",
        "VATEX-EU-132-1G",
        "2.000,00 € 3 % 19 % -60,00 €",
        "Rundungsbetrag 0,41 €",
        "Bereits gezahlt -500,00 €",
        "Zahlbetrag 2.224,00 €",
        "Gläubiger-ID DE98ZZZ09999999999",
        "2 % Skonto bei Zahlung bis 12.04.2026",
        "entwurf.png (image/png)"}},
      {"ubl_gutschrift.xml",
       {"Gutschrift", "Nr. GS-2026-007", "Rechnungsart 381 – Gutschrift",
        "Vorausgegangene Rechnung ST-2026-042 vom 02.04.2026", "Projekt P-50", "Grabvase Bronze",
        "Zahlungsart 30 – Überweisung", "Zahlbetrag 53,55 €"}},
      {"cii_gutschrift_minimal.xml",
       {"Gutschrift", "Urnenmanufaktur Zürich AG", "1 Stück 1.250,50 CHF 0 % 1.250,50 CHF",
        "AE – Umkehrung der", "0 % 1.250,50 CHF 0,00 CHF Steuerschuldnerschaft des",
        "Leistungsempfängers", "Zahlbetrag 1.250,50 CHF"}},
      {"zugferd1_comfort.xml",
       {"(ZUGFeRD 1.0, Profil COMFORT)", "Nr. ST-2019-0412", "Steinmetzbetrieb Kühn & Partner",
        "Lieferschein LS-3301", "Bestellnummer BEST-2019-88", "1 Stück 1.900,00 € 19 % 1.900,00 €",
        "8 Stück 12,50 € 7 % 100,00 €", "Zuschlag Anlieferung zum Friedhof 19 % 50,00 €",
        "Abschlag Treuerabatt 2.000,00 € 19 % -50,00 €", "S – Normalsatz 7 % 100,00 € 7,00 €",
        "Bereits gezahlt -368,00 €", "Zahlbetrag 2.000,00 €", "IBAN DE02 1203 0000 0000 2020 51",
        "GiroCode"}},
      {"zugferd1_basic.xml", {"(ZUGFeRD 1.0, Profil BASIC)", "Kranz Tanne", "Zahlbetrag"}},
      {"ubl_unterpositionen.xml",
       {// every sub-line, depth first under its line
        "1 Erdbestattung Komplettleistung 1 Stück 250,00 € 19 % 250,00 €",
        "1.1 Sarg Kiefer massiv 1 Stück 150,00 € 19 % 150,00 €",
        "1.2 Überführung zum Friedhof 1 Stück 60,00 €",
        "1.3 Versorgung der Verstorbenen 1 Stück 40,00 €",
        "1.3.1 Hygienische Versorgung 1 Stück 25,00 €",
        "1.3.2 Einkleidung mit Totenhemd 1 Stück 15,00 €",
        "Zeitschrift Traueranzeige in der Tageszeitung",
        "Eingerückte Unterpositionen sind im Betrag ihrer Position enthalten.",
        // the payments to third parties make up the difference to the amount due
        "Gesamtbetrag brutto 345,10 €", "Bereits gezahlt 0,00 €",
        "Zahlung an Dritte: Grabnutzung an die Friedhofsverwaltung (Friedhofsgebühr) 19,96 €",
        "Zahlung an Dritte: Sterbeurkunde (Standesamt) 10,00 €",
        "Summe der Zahlungen an Dritte 29,96 €", "Zahlbetrag 375,06 €"}},
      {"zugferd1_extended.xml",
       {"(ZUGFeRD 1.0, Profil EXTENDED)", "Gutschrift", "Versandanzeige VA-5",
        "Skonto 2.00 % bei Zahlung binnen 10 Tagen (Basis 238.00, Betrag 4.76)",
        "Kapelle am Hasefriedhof", "Bruttopreis 220,00 €, Nachlass 20,00 €"}},
  };
  // All invoices are written to the same r.pdf, one after the other.
  for (const Fall& f : faelle) {
    const std::string t = text(schreibe(lies(f.datei), "r.pdf"));
    for (const std::string& s : f.soll) {
      EXPECT_NE(t.find(ohne_blanks(s)), std::string::npos) << f.datei << ": " << s;
    }
  }
  // Nothing taken off carries no minus.
  EXPECT_EQ(text(schreibe(lies("ubl_unterpositionen.xml"), "u.pdf")).find("-0,00"),
            std::string::npos);
  // No GiroCode without an IBAN to pay to.
  EXPECT_EQ(text(schreibe(lies("cii_gutschrift_minimal.xml"), "m.pdf")).find("GiroCode"),
            std::string::npos);
}

// sicherer_name keeps only the last part of a path under either kind of slash, turns a drive colon
// and the characters <, > and ? into "_", drops control characters, leading dots and trailing dots
// or blanks, and leaves "" for "." and "..". With a four-byte extension the name keeps 116 bytes
// before it: in the last case 115 x and the two-byte ä would make 117, so the ä is left out whole,
// not split.
TEST(Anhaenge, SafeNamesStayInTheirFolderAndClashesGetANumber) {
  struct Fall {
    std::string ein, aus;
  };
  const std::vector<Fall> faelle = {
      {"lieferschein.pdf", "lieferschein.pdf"},
      {"../../etc/passwd", "passwd"},
      {"..\\..\\Windows\\boot.ini", "boot.ini"},
      {"C:evil.exe", "C_evil.exe"},
      {"..", ""},
      {".", ""},
      {".profile", "profile"},
      {"a\x01"
       "b\nc.txt",
       "abc.txt"},
      {"Stundenzettel <März>?.pdf", "Stundenzettel _März__.pdf"},
      {"Ende. ", "Ende"},
      {std::string(200, 'x') + ".pdf", std::string(116, 'x') + ".pdf"},
      {std::string(115, 'x') + "äyyyy.txt", std::string(115, 'x') + ".txt"},  // never half a letter
  };
  for (const Fall& f : faelle) EXPECT_EQ(sicherer_name(f.ein), f.aus) << f.ein;

  // Names for the embedded attachments, in their order; clashes are found without regard to case.
  lesen::Rechnung r;
  auto anhang = [&](std::string name, std::string kennung, std::string inhalt) {
    lesen::Anhang h;
    h.dateiname = std::move(name);
    h.kennung = std::move(kennung);
    h.inhalt = std::move(inhalt);
    h.eingebettet = true;
    r.anhaenge.push_back(h);
  };
  // "A.PDF" clashes with "a.pdf" and becomes "A (2).PDF"; "../a.pdf" is cut down to a.pdf and
  // becomes the third, "a (3).pdf".
  anhang("a.pdf", "", "1");
  anhang("A.PDF", "", "2");
  anhang("../a.pdf", "", "3");
  // Without a file name the identifier stands in, made safe: "LS/17" gives "17"; with neither the
  // name is "Anlage" and the attachment's place, here 5.
  anhang("", "LS/17", "4");
  anhang("", "", "5");
  // factur-x.xml is numbered though no earlier attachment has that name, so that name counts as
  // taken from the start.
  anhang("factur-x.xml", "", "6");
  // Without content there is no name, an empty string that keeps the list in step with the
  // attachments.
  anhang("nicht.pdf", "", "");  // not taken: no name
  EXPECT_EQ(anhang_namen(r), (std::vector<std::string>{"a.pdf", "A (2).PDF", "a (3).pdf", "17",
                                                       "Anlage 5", "factur-x (2).xml", ""}));
}

// An attachment with a path in its name and every byte value as content is added beside the file's
// own; pdfdetach must find exactly two files in the target folder, both byte for byte as given,
// the second renamed with "(2)".
TEST_F(LesbarPdf, AttachmentsAreEmbeddedByteForByteUnderSafeNames) {
  lesen::Rechnung r = lies("cii_mehrere_saetze.xml");
  ASSERT_EQ(r.anhaenge.at(0).inhalt, "%PDF-1.4\n% leer\n");
  lesen::Anhang boese = r.anhaenge[0];
  boese.dateiname = "../../../tmp/lieferschein.pdf";
  std::string binaer;
  // All 256 byte values, so any change made by treating the content as text would show.
  for (int i = 0; i < 256; ++i) binaer += static_cast<char>(i);
  boese.inhalt = binaer;
  r.anhaenge.push_back(boese);
  const fs::path pdf = schreibe(r, "anlagen.pdf");
  const fs::path raus = fs::path(ordner_.pfad()) / "raus";
  fs::create_directories(raus);
  ASSERT_EQ(
      fuehre_aus("pdfdetach -saveall -o " + sh(raus.string()) + " " + sh(pdf.string())).status, 0);
  std::map<std::string, std::string> gefunden;
  for (const auto& e : fs::directory_iterator(raus)) {
    std::ifstream in(e.path(), std::ios::binary);
    // The whole file, read in binary mode.
    gefunden[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  EXPECT_EQ(gefunden,
            (std::map<std::string, std::string>{{"lieferschein.pdf", "%PDF-1.4\n% leer\n"},
                                                {"lieferschein (2).pdf", binaer}}));
  // The page names the attachment under the name it was saved as.
  const std::string t = text(pdf);
  EXPECT_NE(t.find(ohne_blanks("als Dateianhang dieses PDF: lieferschein (2).pdf")),
            std::string::npos);
}

// Each page is rendered at 150 dpi and read by zbarimg; what it finds on all pages together must
// equal the payload that girocode_nutzdaten builds.
TEST_F(LesbarPdf, GiroCodeOnThePageDecodesToThePayload) {
  for (const char* datei : {"cii_mehrere_saetze.xml", "ubl_rechnung.xml"}) {
    const lesen::Rechnung r = lies(datei);
    const fs::path pdf = schreibe(r, "g.pdf");
    const fs::path png = fs::path(ordner_.pfad()) / "g";
    // pdftoppm writes one PNG per page, each named after the prefix g.
    ASSERT_EQ(
        fuehre_aus("pdftoppm -png -r 150 " + sh(pdf.string()) + " " + sh(png.string())).status, 0);
    std::string gelesen;
    for (const auto& e : fs::directory_iterator(ordner_.pfad())) {
      if (e.path().extension() != ".png") continue;
      gelesen +=
          fuehre_aus("zbarimg --raw -q -Sbinary " + sh(e.path().string()) + " 2>/dev/null").aus;
      // The PNGs are removed, so the next invoice's pages are not read with these.
      fs::remove(e.path());
    }
    EXPECT_EQ(gelesen, girocode_nutzdaten(r)) << datei;
  }
}

// 150 copies of one line with distinct names, plus one description of 9000 characters, must spread
// over at least six pages with page numbers, a running header after the first page and the table
// header on each page that has lines; every line must show up exactly once, none lost or repeated
// at a break.
TEST_F(LesbarPdf, ManyLinesRunOverPagesWithHeadersAndPageNumbers) {
  lesen::Rechnung r = lies("cii_mehrere_saetze.xml");
  // The second line of the file serves as the model for all 150.
  const lesen::Position muster = r.positionen[1];
  r.positionen.clear();
  for (int i = 1; i <= 150; ++i) {
    lesen::Position p = muster;
    p.id = std::to_string(i);
    p.name = "Leistung Nummer " + std::to_string(i) + " ende";
    r.positionen.push_back(p);
  }
  // One line far longer than a page: it goes on over the next page.
  r.positionen[70].beschreibung = std::string(9000, 'w') + " Schlusswort";
  const fs::path pdf = schreibe(r, "lang.pdf");
  const int n = seiten(pdf);
  // ASSERT, so the loop below only runs over a page count that was read.
  ASSERT_GE(n, 6);
  std::string alles;
  for (int s = 1; s <= n; ++s) {
    const std::string t = text(pdf, s);
    alles += t;
    EXPECT_NE(t.find(ohne_blanks("Seite " + std::to_string(s) + " von " + std::to_string(n))),
              std::string::npos)
        << s;
    if (s > 1) {
      EXPECT_NE(t.find(ohne_blanks("Rechnung Nr. RE-2026-0815 – Blumenhaus")), std::string::npos)
          << s;
    }
    // The text has no blanks, so the table header is searched for without them.
    if (t.find("Leistung") != std::string::npos) {
      EXPECT_NE(t.find("Pos.BezeichnungMengeEinheitEinzelpreisUStBetrag"), std::string::npos) << s;
    }
  }
  for (int i = 1; i <= 150; ++i) {
    const std::string name = "LeistungNummer" + std::to_string(i) + "ende";
    const auto erst = alles.find(name);
    EXPECT_NE(erst, std::string::npos) << i;
    // No second copy after the first: a row that runs over a break is not drawn twice.
    EXPECT_EQ(alles.find(name, erst + 1), std::string::npos) << i;
  }
  EXPECT_NE(alles.find("Schlusswort"), std::string::npos);
  EXPECT_NE(alles.find(ohne_blanks("Zahlbetrag 500,00 €")), std::string::npos);
}

// Identifiers, URNs and addresses break only after their separators, and a
// word without any only where it must; nothing is lost or added.
TEST_F(LesbarPdf, IdentifiersBreakOnlyAfterTheirSeparators) {
  // Seiten measures on a PdfWriter at 720 dpi, as lesbares_pdf draws, so these widths in mm match
  // the page.
  QBuffer puffer;
  puffer.open(QIODevice::WriteOnly);
  QPdfWriter geraet(&puffer);
  geraet.setResolution(720);
  const Seiten s(geraet);
  struct Fall {
    QString text;
    double breite;
    bool nur_an_trennern;
  };
  // Each case: text, line width in mm, and whether every break must fall after a separator.
  const std::vector<Fall> faelle = {
      {QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0"), 30,
       true},
      {QStringLiteral("https://friedhof.example/verwaltung/grabfelder/feld-17/reihe-4"), 25, true},
      {QStringLiteral("bestattungshaus.lindenhof@verwaltung.example"), 32, true},
      {QStringLiteral("urn:bestattung:leistung:2026:grabpflege-jahresvertrag"), 27.5, true},
      {QStringLiteral("Zeitschrift"), 27.5, true},                           // fits: stays whole
      {QStringLiteral("Grabpflegejahresvertragsverlaengerung"), 12, false},  // no separator
  };
  for (const Fall& f : faelle) {
    const QStringList zeilen = s.umbrechen(f.text, Schrift::Normal, f.breite);
    // Joined again the lines give the text back: no character is lost or added by breaking.
    EXPECT_EQ(zeilen.join(QString()), f.text) << f.text.toStdString();
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
      // No line is wider than the width asked for.
      EXPECT_LE(s.breite(zeilen[i], Schrift::Normal), f.breite) << zeilen[i].toStdString();
      // Every line but the last ends with a separator; the test's set is part of the one in
      // seiten.cpp.
      if (f.nur_an_trennern && i + 1 < zeilen.size()) {
        EXPECT_TRUE(QStringLiteral(":/.-_#@").contains(zeilen[i].back()))
            << f.text.toStdString() << " broken after " << zeilen[i].toStdString();
      }
    }
  }
  // On the page: the line identifier in its column and a URN in a note stay whole.
  const std::string roh =
      fuehre_aus("pdftotext -layout -enc UTF-8 " +
                 sh(schreibe(lies("ubl_unterpositionen.xml"), "i.pdf").string()) + " -")
          .aus;
  // Raw text with its blanks, so a piece with a trailing blank or separator shows that it was not
  // split inside.
  for (const char* ganz : {"Zeitschrift ", "grabpflege-", "jahresvertrag", "osnabrueck-",
                           "hasefriedhof:", "grabfeld-17:"}) {
    EXPECT_NE(roh.find(ganz), std::string::npos) << ganz << "\n" << roh;
  }
}

// However many lines push a section down, no page ends with a heading or a
// table's header row: they go over with the first rows under them.
TEST_F(LesbarPdf, HeadingsStayWithTheirFirstRows) {
  // Section headings and the starts of the tables' header rows.
  const std::vector<std::string> koepfe = {"Positionen",
                                           "Umsatzsteuer",
                                           "Summen",
                                           "Zahlung",
                                           "Bemerkungen",
                                           "Anlagen",
                                           "Abschläge und Zuschläge auf die Rechnung",
                                           "Pos. Bezeichnung Menge",
                                           "Kategorie Satz Nettobetrag",
                                           "Kennung Beschreibung Datei",
                                           "Art Grund Basis"};
  // A line counts as a heading when, without blanks, it starts with one of these.
  const auto ist_kopf = [&](std::string zeile) {
    zeile = ohne_blanks(zeile);
    for (const std::string& k : koepfe) {
      if (zeile.rfind(ohne_blanks(k), 0) == 0) return true;
    }
    return false;
  };
  lesen::Rechnung r = lies("cii_mehrere_saetze.xml");
  const std::vector<lesen::Position> vier = r.positionen;
  int seitenende_geprueft = 0;
  // Copying the file's lines over and over, 4 to 34 of them, pushes every later section over the
  // page's end, one length after another.
  for (std::size_t n = 4; n <= 34; ++n) {
    r.positionen.clear();
    for (std::size_t i = 0; i < n; ++i) r.positionen.push_back(vier[i % vier.size()]);
    const fs::path pdf = schreibe(r, "k.pdf");
    const int seitenzahl = seiten(pdf);
    // Every page but the last, which has no page after it to take a heading over.
    for (int s = 1; s < seitenzahl; ++s) {
      const std::string roh =
          fuehre_aus("pdftotext -layout -enc UTF-8 -f " + std::to_string(s) + " -l " +
                     std::to_string(s) + " " + sh(pdf.string()) + " - 2>/dev/null")
              .aus;
      // The last line above the footer (the footer is the page's last line).
      std::vector<std::string> zeilen;
      std::istringstream in(roh);
      for (std::string z; std::getline(in, z);) {
        // Empty lines and the form feed between pages are left out, so the last line kept is the
        // footer and the one before it ends the page's content.
        if (!ohne_blanks(z).empty() && z.find('\f') == std::string::npos) zeilen.push_back(z);
      }
      ASSERT_GE(zeilen.size(), 2u);
      EXPECT_FALSE(ist_kopf(zeilen[zeilen.size() - 2]))
          << n << " lines, page " << s << " ends with: " << zeilen[zeilen.size() - 2];
      ++seitenende_geprueft;
    }
  }
  // At least 30 page ends were checked, so the lengths did produce page breaks.
  EXPECT_GE(seitenende_geprueft, 30);
}

// pdffonts prints one line per font after two header lines; the regex asks for "yes" in the
// embedded column, either value for subset, "yes" for the Unicode map and then the object number.
TEST_F(LesbarPdf, EveryFontIsEmbedded) {
  const fs::path pdf = schreibe(lies("ubl_rechnung.xml"), "f.pdf");
  const std::string fonts = fuehre_aus("pdffonts " + sh(pdf.string())).aus;
  std::istringstream zeilen(fonts);
  std::string zeile;
  int gesehen = 0;
  while (std::getline(zeilen, zeile)) {
    if (zeile.rfind("name", 0) == 0 || zeile.rfind("----", 0) == 0 || zeile.empty()) continue;
    ++gesehen;
    EXPECT_TRUE(std::regex_search(zeile, std::regex(" yes +(yes|no) +yes +\\d+"))) << zeile;
  }
  EXPECT_GE(gesehen, 2) << fonts;
}

}  // namespace
}  // namespace einvoice::lesbar
