/*
 * Describes the invoice record's fields by name and holds their values. Input fields are numbered
 * from 1 and get a name, a length limit and a readable label. Master data fields get a label built
 * from a fixed table of meanings. Rechnungssatz creates every known field as an empty string in
 * its constructor. Its operator[] throws on any other name, so the field set never grows after
 * construction.
 */
#include "einvoice/rechnungssatz.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/programmtext.h"

namespace einvoice {

// k is 1-based, so k maps to kEingabeFelder[k - 1]; 0 or any value above kEingabeAnzahl throws
// out_of_range.
std::string_view eingabe_feld(int k) {
  if (k < 1 || k > kEingabeAnzahl) throw std::out_of_range("Eingabefeld " + std::to_string(k));
  return kEingabeFelder[static_cast<std::size_t>(k - 1)];
}

// Every fourth field from 4 on (4, 8, 12, ...) allows 50 characters and all others allow 10; these
// are the same fields eingabe_bezeichnung labels "Bezeichnung".
int eingabe_laenge(int k) { return (k >= 4 && k % 4 == 0) ? 50 : 10; }

std::string eingabe_bezeichnung(int k) {
  switch (k) {
    case 1:
      return "Rechnungsnummer";
    case 2:
      return "Rechnungsdatum";
    case 3:
      return "Lieferdatum";
    default:
      break;
  }
  // From 4 on, fields come in groups of four per line item: k / 4 gives the position number and k
  // % 4 the part, e.g. k = 4 gives "Position 1, Bezeichnung", k = 7 "Position 1, Gesamtpreis" and
  // k = 8 "Position 2, Bezeichnung".
  static const char* const teile[] = {"Bezeichnung", "Einzelpreis", "Menge", "Gesamtpreis"};
  return "Position " + std::to_string(k / 4) + ", " + teile[k % 4];
}

std::string stammdaten_bezeichnung(std::string_view feld) {
  static const std::map<std::string_view, std::string_view> bedeutung = {
      {"Lieferant", "Name des Lieferanten"},
      {"Liefer_Strasse", "Straße des Lieferanten"},
      {"Liefer_PLZ", "Postleitzahl des Lieferanten"},
      {"Liefer_Ort", "Ort des Lieferanten"},
      {"Liefer_Land", "Land des Lieferanten"},
      {"Liefer_Tel", "Telefon des Lieferanten"},
      {"Liefer_Mail", "E-Mail des Lieferanten"},
      {"Liefer_VAT", "USt-IdNr. des Lieferanten"},
      {"Liefer_IBAN", "IBAN des Lieferanten"},
      {"Liefer_BIC", "BIC des Lieferanten"},
      {"Liefer_MA", "Ansprechpartner des Lieferanten"},
      {"Kunden_Nummer", "Kundennummer, Käuferreferenz"},
      {"Kunde", "Name des Kunden"},
      {"Kunde_Strasse", "Straße des Kunden"},
      {"Kunde_PLZ", "Postleitzahl des Kunden"},
      {"Kunde_Ort", "Ort des Kunden"},
      {"Kunde_Land", "Land des Kunden"},
      {"Kunde_Mail", "E-Mail-Adresse des Kunden"},
      {"Kunde_VAT", "USt-IdNr. des Kunden"},
      {"Kunde_MA", "Ansprechpartner des Kunden"},
      {"Kunde_MAMail", "E-Mail des Ansprechpartners beim Kunden"},
  };
  // A field without an entry in the table is labelled with its bare name; the German meaning is
  // converted to code page 850 before it is appended.
  std::string r = "Stammdaten " + std::string(feld);
  if (auto it = bedeutung.find(feld); it != bedeutung.end())
    r += " (" + plat::text::cp850(it->second) + ")";
  return r;
}

Rechnungssatz::Rechnungssatz() {
  // emplace keeps the first entry if a name appears in more than one list, and every value starts
  // empty.
  for (auto n : kParteiFelder) felder_.emplace(n, "");
  for (auto n : kWeitereParteiFelder) felder_.emplace(n, "");
  for (auto n : kEingabeFelder) felder_.emplace(n, "");
}

// Unlike std::map::operator[], an unknown name throws out_of_range instead of inserting a new
// field.
std::string& Rechnungssatz::operator[](std::string_view name) {
  auto it = felder_.find(name);
  if (it == felder_.end())
    throw std::out_of_range("unbekanntes Rechnungsfeld " + std::string(name));
  return it->second;
}

const std::string& Rechnungssatz::operator[](std::string_view name) const {
  auto it = felder_.find(name);
  if (it == felder_.end())
    throw std::out_of_range("unbekanntes Rechnungsfeld " + std::string(name));
  return it->second;
}

namespace {
// Linear search; works for any container whose elements compare with string_view.
template <typename Liste>
bool enthaelt(const Liste& liste, std::string_view name) {
  return std::find(liste.begin(), liste.end(), name) != liste.end();
}
}  // namespace

// Party fields are the union of both party lists; input fields are not included.
bool ist_parteifeld(std::string_view name) {
  return enthaelt(kParteiFelder, name) || enthaelt(kWeitereParteiFelder, name);
}

// True exactly for the names the constructor creates, so operator[] never throws for a name this
// accepts.
bool Rechnungssatz::bekannt(std::string_view name) {
  return ist_parteifeld(name) || enthaelt(kEingabeFelder, name);
}

}  // namespace einvoice
