#include "einvoice/lesbar/codelisten.h"

#include <array>
#include <utility>

namespace einvoice::lesbar {
namespace {

using Eintrag = std::pair<std::string_view, std::string_view>;

template <std::size_t N>
std::string_view suche(const std::array<Eintrag, N>& tabelle, std::string_view code) {
  for (const auto& [c, w] : tabelle) {
    if (c == code) return w;
  }
  return {};
}

std::string oder_code(std::string_view wort, std::string_view code) {
  return wort.empty() ? std::string(code) : std::string(wort);
}

struct Einheit {
  std::string_view code, eins, viele;
};

constexpr std::array<Einheit, 52> kEinheiten = {{
    {"C62", "Stück", "Stück"},
    {"H87", "Stück", "Stück"},
    {"EA", "Stück", "Stück"},
    {"XPP", "Stück", "Stück"},
    {"NAR", "Artikel", "Artikel"},
    {"NPR", "Paar", "Paar"},
    {"PR", "Paar", "Paar"},
    {"SET", "Satz", "Sätze"},
    {"DZN", "Dutzend", "Dutzend"},
    {"LS", "Pauschale", "Pauschalen"},
    {"E48", "Leistungseinheit", "Leistungseinheiten"},
    {"P1", "Prozent", "Prozent"},
    {"SEC", "Sekunde", "Sekunden"},
    {"MIN", "Minute", "Minuten"},
    {"HUR", "Stunde", "Stunden"},
    {"DAY", "Tag", "Tage"},
    {"WEE", "Woche", "Wochen"},
    {"MON", "Monat", "Monate"},
    {"QAN", "Quartal", "Quartale"},
    {"ANN", "Jahr", "Jahre"},
    {"MMT", "Millimeter", "Millimeter"},
    {"CMT", "Zentimeter", "Zentimeter"},
    {"MTR", "Meter", "Meter"},
    {"KMT", "Kilometer", "Kilometer"},
    {"LM", "laufender Meter", "laufende Meter"},
    {"CMK", "Quadratzentimeter", "Quadratzentimeter"},
    {"MTK", "Quadratmeter", "Quadratmeter"},
    {"ARE", "Ar", "Ar"},
    {"HAR", "Hektar", "Hektar"},
    {"CMQ", "Kubikzentimeter", "Kubikzentimeter"},
    {"MTQ", "Kubikmeter", "Kubikmeter"},
    {"MLT", "Milliliter", "Milliliter"},
    {"LTR", "Liter", "Liter"},
    {"GRM", "Gramm", "Gramm"},
    {"KGM", "Kilogramm", "Kilogramm"},
    {"TNE", "Tonne", "Tonnen"},
    {"KWH", "Kilowattstunde", "Kilowattstunden"},
    {"KWT", "Kilowatt", "Kilowatt"},
    {"XBX", "Kiste", "Kisten"},
    {"XCT", "Karton", "Kartons"},
    {"XPK", "Packung", "Packungen"},
    {"XPA", "Päckchen", "Päckchen"},
    {"XBG", "Beutel", "Beutel"},
    {"XSA", "Sack", "Säcke"},
    {"XBO", "Flasche", "Flaschen"},
    {"XCA", "Dose", "Dosen"},
    {"XRO", "Rolle", "Rollen"},
    {"XTU", "Tube", "Tuben"},
    {"XPX", "Palette", "Paletten"},
    {"XBE", "Bündel", "Bündel"},
    {"XST", "Blatt", "Blatt"},
    {"XVA", "Fass", "Fässer"},
}};

constexpr std::array<Eintrag, 16> kRechnungsarten = {{
    {"380", "Rechnung"},
    {"381", "Gutschrift"},
    {"383", "Belastungsanzeige"},
    {"384", "Korrigierte Rechnung"},
    {"386", "Vorauszahlungsrechnung"},
    {"389", "Gutschrift (Selbstfakturierung)"},
    {"326", "Teilrechnung"},
    {"261", "Selbstfakturierte Gutschrift"},
    {"262", "Sammelgutschrift"},
    {"875", "Abschlagsrechnung (Bauleistung)"},
    {"876", "Teilschlussrechnung (Bauleistung)"},
    {"877", "Schlussrechnung (Bauleistung)"},
    {"393", "Factoring-Rechnung"},
    {"395", "Kommissionsrechnung"},
    {"396", "Factoring-Gutschrift"},
    {"751", "Rechnungsinformation"},
}};

constexpr std::array<Eintrag, 15> kZahlungsarten = {{
    {"1", "Nicht angegeben"},
    {"10", "Barzahlung"},
    {"20", "Scheck"},
    {"30", "Überweisung"},
    {"31", "Überweisung"},
    {"42", "Zahlung auf ein Bankkonto"},
    {"48", "Kartenzahlung"},
    {"49", "Lastschrift"},
    {"54", "Kreditkarte"},
    {"55", "Debitkarte"},
    {"57", "Dauerauftrag"},
    {"58", "SEPA-Überweisung"},
    {"59", "SEPA-Lastschrift"},
    {"97", "Verrechnung"},
    {"ZZZ", "Gesondert vereinbart"},
}};

constexpr std::array<Eintrag, 9> kKategorien = {{
    {"S", "Normalsatz"},
    {"Z", "Nullsatz"},
    {"E", "Steuerbefreit"},
    {"AE", "Umkehrung der Steuerschuldnerschaft"},
    {"K", "Innergemeinschaftliche Lieferung"},
    {"G", "Ausfuhr außerhalb der EU"},
    {"O", "Nicht steuerbar"},
    {"L", "Kanarische Inseln (IGIC)"},
    {"M", "Ceuta und Melilla (IPSI)"},
}};

constexpr std::array<Eintrag, 6> kBefreiungen = {{
    {"VATEX-EU-AE", "Steuerschuldnerschaft des Leistungsempfängers"},
    {"VATEX-EU-IC", "Steuerfreie innergemeinschaftliche Lieferung"},
    {"VATEX-EU-G", "Steuerfreie Ausfuhrlieferung"},
    {"VATEX-EU-O", "Nicht steuerbarer Umsatz"},
    {"VATEX-EU-D", "Differenzbesteuerung: Reisebüros"},
    {"VATEX-EU-F", "Differenzbesteuerung: Gebrauchtgegenstände"},
}};

constexpr std::array<Eintrag, 10> kNotizThemen = {{
    {"AAI", "Allgemeine Information"},
    {"AAB", "Zahlungsbedingungen"},
    {"AAK", "Preisbedingungen"},
    {"ABL", "Behördliche Angaben"},
    {"ACB", "Zusätzliche Information"},
    {"ADU", "Hinweis"},
    {"PMT", "Zahlungsinformation"},
    {"REG", "Registerangaben"},
    {"SUR", "Anmerkung des Verkäufers"},
    {"TXD", "Steuerliche Angaben"},
}};

constexpr std::array<Eintrag, 9> kAbschlagGruende = {{
    {"41", "Bonus für vorzeitige Arbeit"},
    {"42", "Sonstiger Bonus"},
    {"60", "Herstellerrabatt"},
    {"62", "Gutschrift für Zählung"},
    {"63", "Nachlass für Kunden"},
    {"64", "Sonderangebot"},
    {"65", "Fehlerhafte Ware"},
    {"95", "Rabatt"},
    {"100", "Sonderrabatt"},
}};

constexpr std::array<Eintrag, 8> kZuschlagGruende = {{
    {"AA", "Werbung"},
    {"ABL", "Zusätzliche Verpackung"},
    {"ADR", "Sonstige Leistungen"},
    {"FC", "Frachtkosten"},
    {"FI", "Finanzierung"},
    {"LA", "Kennzeichnung"},
    {"PC", "Verpackung"},
    {"SAA", "Versand und Versandabwicklung"},
}};

constexpr std::array<Eintrag, 8> kSchemata = {{
    {"EM", "E-Mail"},
    {"0204", "Leitweg-ID"},
    {"9930", "USt-IdNr."},
    {"0088", "GLN"},
    {"0160", "GTIN"},
    {"0060", "DUNS"},
    {"0208", "Unternehmensnummer (BE)"},
    {"SEPA", "Gläubiger-ID"},
}};

}  // namespace

std::string einheit(std::string_view code, bool mehrzahl) {
  for (const Einheit& e : kEinheiten) {
    if (e.code == code) return std::string(mehrzahl ? e.viele : e.eins);
  }
  return std::string(code);
}

std::string rechnungsart(std::string_view code) {
  return oder_code(suche(kRechnungsarten, code), code);
}

std::string zahlungsart(std::string_view code) {
  return oder_code(suche(kZahlungsarten, code), code);
}

std::string steuerkategorie(std::string_view code) {
  return oder_code(suche(kKategorien, code), code);
}

std::string befreiung(std::string_view kategorie, std::string_view vatex) {
  std::string_view w = suche(kBefreiungen, vatex);
  if (w.empty() && kategorie == "AE") w = suche(kBefreiungen, "VATEX-EU-AE");
  return std::string(w);
}

std::string notiz_thema(std::string_view code) {
  return oder_code(suche(kNotizThemen, code), code);
}

std::string grund(std::string_view code, bool zuschlag) {
  return oder_code(zuschlag ? suche(kZuschlagGruende, code) : suche(kAbschlagGruende, code), code);
}

std::string schema(std::string_view code) { return oder_code(suche(kSchemata, code), code); }

}  // namespace einvoice::lesbar
