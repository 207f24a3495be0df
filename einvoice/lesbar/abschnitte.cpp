// The sections of the readable invoice, in reading order: head, parties,
// details, lines, allowances and charges, VAT, totals, payment, notes,
// attachments. A section or a detail the invoice does not carry is left out.
#include "einvoice/lesbar/abschnitte.h"

#include <algorithm>
#include <utility>

#include "einvoice/lesbar/anhaenge.h"
#include "einvoice/lesbar/codelisten.h"
#include "einvoice/lesbar/format.h"

namespace einvoice::lesbar {
namespace {

using lesen::AbschlagZuschlag;
using lesen::Anschrift;
using lesen::Kennung;
using lesen::Partei;
using lesen::Rechnung;

QString q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "code – Wort", or the code alone when the word is the code.
std::string mit_code(const std::string& code, const std::string& wort) {
  if (code.empty() || wort == code) return code;
  return code + " – " + wort;
}

std::string kennung(const Kennung& k) {
  if (k.wert.empty()) return "";
  return k.schema.empty() ? k.wert : k.wert + " (" + schema(k.schema) + ")";
}

std::string zeitraum(const std::string& von, const std::string& bis) {
  if (von.empty() && bis.empty()) return "";
  return (von.empty() ? "" : datum(von)) + " – " + (bis.empty() ? "" : datum(bis));
}

void dazu(QStringList& z, const std::string& marke, const std::string& wert) {
  if (!wert.empty()) z << q(marke.empty() ? wert : marke + ": " + wert);
}

void anschrift(QStringList& z, const Anschrift& a) {
  dazu(z, "", a.zeile1);
  dazu(z, "", a.zeile2);
  dazu(z, "", a.zeile3);
  std::string ort = a.plz;
  if (!a.ort.empty()) ort += (ort.empty() ? "" : " ") + a.ort;
  dazu(z, "", ort);
  dazu(z, "", a.region);
  dazu(z, "", a.land);
}

Zelle partei(const Partei& p) {
  Zelle z;
  z.erste = Schrift::Fett;
  z.zeilen << q(p.name);
  dazu(z.zeilen, "Handelsname", p.handelsname);
  anschrift(z.zeilen, p.anschrift);
  dazu(z.zeilen, "USt-IdNr.", p.ust_id);
  dazu(z.zeilen, "Steuernummer", p.steuernummer);
  dazu(z.zeilen, "Registernummer", kennung(p.registernr));
  for (const Kennung& k : p.kennungen) dazu(z.zeilen, "Kennung", kennung(k));
  dazu(z.zeilen, "Elektronische Adresse", kennung(p.elektronische_adresse));
  dazu(z.zeilen, "Kontakt", p.kontakt.name);
  dazu(z.zeilen, "Telefon", p.kontakt.telefon);
  dazu(z.zeilen, "E-Mail", p.kontakt.email);
  dazu(z.zeilen, "Rechtliche Angaben", p.rechtliches);
  return z;
}

// How the page names the invoice's format: "UN/CEFACT CII", "UBL 2.1",
// "ZUGFeRD 1.0, Profil COMFORT".
std::string format_name(const lesen::Rechnung& r) {
  switch (r.syntax) {
    case lesen::Syntax::Ubl:
      return "UBL 2.1";
    case lesen::Syntax::Zugferd1: {
      const std::string_view s = r.spezifikation;
      for (const std::string_view profil : {"basic", "comfort", "extended"}) {
        if (s.size() > profil.size() && s.ends_with(profil) &&
            s[s.size() - profil.size() - 1] == ':') {
          std::string gross(profil);
          for (char& c : gross) c = static_cast<char>(c - 'a' + 'A');
          return "ZUGFeRD 1.0, Profil " + gross;
        }
      }
      return "ZUGFeRD 1.0";
    }
    case lesen::Syntax::Cii:
      break;
  }
  return "UN/CEFACT CII";
}

bool vorhanden(const Partei& p) {
  return !p.name.empty() || !p.ust_id.empty() || !p.kennungen.empty() || !p.registernr.wert.empty();
}

// "Abschlag: Grund (Code) 5 % von 135,00 € = 6,75 €"
std::string abschlag_zuschlag(const AbschlagZuschlag& a, const std::string& waehrung) {
  std::string s = a.zuschlag ? "Zuschlag" : "Abschlag";
  std::string g = a.grund;
  if (!a.grund_code.empty()) {
    const std::string w = grund(a.grund_code, a.zuschlag);
    g += (g.empty() ? "" : " ") + std::string("(") + mit_code(a.grund_code, w) + ")";
  }
  if (!g.empty()) s += ": " + g;
  if (!a.prozent.empty()) {
    s += " " + prozent(a.prozent);
    if (!a.basis.empty()) s += " von " + betrag(a.basis, waehrung);
  } else if (!a.basis.empty()) {
    s += ", Basis " + betrag(a.basis, waehrung);
  }
  return s + " = " + betrag(a.betrag, waehrung);
}

class Aufbau {
 public:
  Aufbau(Seiten& s, const Rechnung& r, const std::optional<GiroCode>& g,
         const std::vector<std::string>& pruefung)
      : s_(s), r_(r), g_(g), pruefung_(pruefung) {
    w_ = r.waehrung;
  }

  void alles() {
    kopf();
    pruefvermerk();
    parteien();
    angaben();
    positionen();
    abschlaege_zuschlaege();
    steuern();
    summen();
    zahlung();
    notizen();
    anhaenge();
  }

 private:
  std::string art() const { return r_.art.empty() ? "Rechnung" : rechnungsart(r_.art); }

  void kopf() {
    s_.text(Seiten::kLinks, q(art()), Schrift::Titel);
    const double y = s_.y();
    s_.abstand(-s_.hoehe(Schrift::Titel) + 1);
    s_.text(Seiten::kRechts, q("Nr. " + r_.nummer), Schrift::Abschnitt, true);
    if (!r_.datum.empty())
      s_.text(Seiten::kRechts, q("vom " + datum(r_.datum)), Schrift::Normal, true);
    s_.abstand(std::max(0.0, y - s_.y()));
    s_.text(Seiten::kLinks,
            QStringLiteral("Lesbare Darstellung einer elektronischen Rechnung (%1)")
                .arg(q(format_name(r_))),
            Schrift::Klein);
    s_.abstand(2);
    s_.kopf_folgeseiten([this](Seiten& s) {
      s.text(Seiten::kLinks, q(art() + " Nr. " + r_.nummer + " – " + r_.verkaeufer.name),
             Schrift::Klein);
      s.linie(Seiten::kLinks, s.y(), Seiten::kRechts, s.y());
      s.abstand(2);
      return s.y() - Seiten::kOben;
    });
  }

  // The official check's verdict in a grey box under the heading, its errors below it.
  void pruefvermerk() {
    if (pruefung_.empty()) return;
    const double breite = Seiten::kRechts - Seiten::kLinks - 4;
    std::vector<std::pair<QString, Schrift>> zeilen;
    for (const QString& z : s_.umbrechen(q(pruefung_.front()), Schrift::Fett, breite))
      zeilen.emplace_back(z, Schrift::Fett);
    for (std::size_t i = 1; i < pruefung_.size(); ++i) {
      for (const QString& z : s_.umbrechen(q(pruefung_[i]), Schrift::Klein, breite - 3))
        zeilen.emplace_back(z, Schrift::Klein);
    }
    double hoehe = 2;
    for (const auto& [text, schrift] : zeilen) hoehe += s_.hoehe(schrift);
    s_.flaeche(Seiten::kLinks, s_.y(), Seiten::kRechts - Seiten::kLinks, hoehe, true);
    s_.abstand(1);
    for (const auto& [text, schrift] : zeilen)
      s_.text(Seiten::kLinks + (schrift == Schrift::Fett ? 2 : 5), text, schrift);
    s_.abstand(4);
  }

  void parteien() {
    s_.tabelle({{87, QStringLiteral("Verkäufer")}, {87, QStringLiteral("Käufer")}});
    s_.zeile({partei(r_.verkaeufer), partei(r_.kaeufer)});
    s_.tabelle_ende();

    std::vector<Spalte> spalten;
    std::vector<Zelle> zellen;
    if (vorhanden(r_.zahlungsempfaenger)) {
      spalten.push_back({58, QStringLiteral("Zahlungsempfänger")});
      zellen.push_back(partei(r_.zahlungsempfaenger));
    }
    if (vorhanden(r_.steuervertreter)) {
      spalten.push_back({58, QStringLiteral("Steuervertreter des Verkäufers")});
      zellen.push_back(partei(r_.steuervertreter));
    }
    const lesen::Lieferung& l = r_.lieferung;
    Zelle lieferort;
    lieferort.erste = Schrift::Fett;
    lieferort.zeilen << q(l.name);
    dazu(lieferort.zeilen, "Ort", kennung(l.ort));
    anschrift(lieferort.zeilen, l.anschrift);
    if (lieferort.zeilen.size() > 1 || !l.name.empty()) {
      spalten.push_back({58, QStringLiteral("Lieferung an")});
      zellen.push_back(lieferort);
    }
    if (spalten.empty()) return;
    s_.abstand(1);
    s_.tabelle(spalten);
    s_.zeile(zellen);
    s_.tabelle_ende();
  }

  void angaben() {
    std::vector<std::pair<std::string, std::string>> a;
    auto mit = [&](const std::string& marke, const std::string& wert) {
      if (!wert.empty()) a.emplace_back(marke, wert);
    };
    mit("Rechnungsnummer", r_.nummer);
    mit("Rechnungsart", mit_code(r_.art, rechnungsart(r_.art)));
    mit("Rechnungsdatum", datum(r_.datum));
    mit("Fälligkeitsdatum", datum(r_.faellig));
    mit("Leistungsdatum", datum(r_.lieferung.datum));
    mit("Leistungszeitraum", zeitraum(r_.zeitraum_von, r_.zeitraum_bis));
    mit("Steuerdatum", datum(r_.steuerdatum));
    mit("Käuferreferenz (Leitweg-ID)", r_.kaeuferreferenz);
    mit("Bestellnummer", r_.bestellung);
    mit("Auftragsnummer", r_.auftrag);
    mit("Vertragsnummer", r_.vertrag);
    mit("Projekt", r_.projekt + (r_.projektname.empty() ? "" : " – " + r_.projektname));
    for (const lesen::Vorrechnung& v : r_.vorrechnungen) {
      mit("Vorausgegangene Rechnung", v.nummer + (v.datum.empty() ? "" : " vom " + datum(v.datum)));
    }
    mit("Ausschreibung / Los", r_.ausschreibung);
    mit("Versandanzeige", r_.versandanzeige);
    mit("Lieferschein", r_.lieferschein);
    mit("Wareneingangsmeldung", r_.wareneingang);
    mit("Objektkennung", r_.objekt);
    mit("Buchungsreferenz", r_.kontierung);
    mit("Währung", r_.waehrung);
    mit("Steuerwährung", r_.steuerwaehrung);
    mit("Spezifikation", r_.spezifikation);
    mit("Geschäftsprozess", r_.prozess);

    s_.ueberschrift(QStringLiteral("Rechnungsangaben"));
    constexpr double kMarke = 38, kWert = 46, kSpalte = 88;
    for (std::size_t i = 0; i < a.size(); i += 2) {
      s_.platz(2 * s_.hoehe(Schrift::Normal));
      const double oben = s_.y();
      s_.angabe(Seiten::kLinks, kMarke, kWert, q(a[i].first), q(a[i].second));
      double unten = s_.y();
      if (i + 1 < a.size()) {
        s_.abstand(oben - s_.y());
        s_.angabe(Seiten::kLinks + kSpalte, kMarke, kWert, q(a[i + 1].first), q(a[i + 1].second));
        unten = std::max(unten, s_.y());
      }
      s_.abstand(unten - s_.y());
    }
  }

  void positionen() {
    s_.ueberschrift(QStringLiteral("Positionen"));
    if (r_.positionen.empty()) {
      s_.text(Seiten::kLinks, QStringLiteral("Die Rechnung führt keine Positionen auf."),
              Schrift::Normal);
      return;
    }
    // The position column is as wide as the widest piece of an identifier
    // that may not be broken (within bounds): "Zeitschrift" stays whole, a
    // long URN breaks after its colons.
    double breiteste = 0;
    bool unterpositionen = false;
    alle_positionen(r_.positionen, 0, [&](const lesen::Position& p, int tiefe) {
      breiteste = std::max(breiteste, s_.breitestes_stueck(q(p.id), Schrift::Normal));
      unterpositionen = unterpositionen || tiefe > 0;
    });
    pos_breite_ = std::clamp(breiteste + 2.5, 10.0, kPosHoechstens);
    s_.tabelle({{pos_breite_, QStringLiteral("Pos.")},
                {76 - pos_breite_, QStringLiteral("Bezeichnung")},
                {18, QStringLiteral("Menge"), true},
                {20, QStringLiteral("Einheit")},
                {22, QStringLiteral("Einzelpreis"), true},
                {13, QStringLiteral("USt"), true},
                {25, QStringLiteral("Betrag"), true}});
    alle_positionen(r_.positionen, 0,
                    [this](const lesen::Position& p, int tiefe) { position(p, tiefe); });
    s_.tabelle_ende();
    if (unterpositionen) {
      s_.text(Seiten::kLinks,
              QStringLiteral("Eingerückte Unterpositionen sind im Betrag ihrer Position "
                             "enthalten."),
              Schrift::Klein);
    }
  }

  // Every line and, after it, its sub-lines, depth first.
  template <typename F>
  static void alle_positionen(const std::vector<lesen::Position>& liste, int tiefe, F&& f) {
    for (const lesen::Position& p : liste) {
      f(p, tiefe);
      alle_positionen(p.unterpositionen, tiefe + 1, f);
    }
  }

  // One line of the table; a sub-line indented under its line by its depth,
  // its name in plain type and its amounts small, as they are part of the line's.
  void position(const lesen::Position& p, int tiefe) {
    constexpr double kEinzug = 4;  // mm per level
    Zelle name;
    name.erste = tiefe == 0 ? Schrift::Fett : Schrift::Normal;
    name.einzug = kEinzug * tiefe;
    name.zeilen << q(p.name);
    if (p.beschreibung != p.name) dazu(name.zeilen, "", p.beschreibung);
    dazu(name.zeilen, "Hinweis", p.notiz);
    dazu(name.zeilen, "Artikelnummer des Verkäufers", p.verkaeufer_nr);
    dazu(name.zeilen, "Artikelnummer des Käufers", p.kaeufer_nr);
    if (!p.standard_nr.wert.empty()) {
      dazu(name.zeilen, p.standard_nr.schema.empty() ? "Kennung" : schema(p.standard_nr.schema),
           p.standard_nr.wert);
    }
    for (const Kennung& k : p.klassifikationen) {
      dazu(name.zeilen, "Klassifikation", k.wert + (k.schema.empty() ? "" : " (" + k.schema + ")"));
    }
    dazu(name.zeilen, "Herkunftsland", p.herkunft);
    for (const lesen::Merkmal& m : p.merkmale) dazu(name.zeilen, m.name, m.wert);
    dazu(name.zeilen, "Zeitraum", zeitraum(p.von, p.bis));
    dazu(name.zeilen, "Bestellposition", p.bestellposition);
    dazu(name.zeilen, "Objektkennung", p.objekt);
    dazu(name.zeilen, "Buchungsreferenz", p.kontierung);
    if (!p.bruttopreis.empty()) {
      std::string preis = "Bruttopreis " + betrag(p.bruttopreis, w_);
      if (!p.preisnachlass.empty()) preis += ", Nachlass " + betrag(p.preisnachlass, w_);
      name.zeilen << q(preis);
    }
    if (!p.basismenge.empty() && zahl(p.basismenge) != "1") {
      name.zeilen << q("Preis je " + zahl(p.basismenge) + " " +
                       einheit(p.basiseinheit.empty() ? p.einheit : p.basiseinheit, true));
    }
    for (const AbschlagZuschlag& a : p.abschlaege_zuschlaege) {
      name.zeilen << q(abschlag_zuschlag(a, w_));
    }
    const Schrift wert = tiefe == 0 ? Schrift::Normal : Schrift::Klein;
    Zelle ust{{q(prozent(p.satz))}, wert};
    if (!p.kategorie.empty() && p.kategorie != "S") ust.zeilen << q(p.kategorie);
    // An identifier that takes more than one line of its column is set small.
    const Schrift id_schrift = s_.breite(q(p.id), wert) + 2 > pos_breite_ ? Schrift::Klein : wert;
    s_.zeile({Zelle{{q(p.id)}, id_schrift}, name, Zelle{{q(zahl(p.menge))}, wert},
              Zelle{{q(einheit(p.einheit, zahl(p.menge) != "1"))}, wert},
              Zelle{{q(betrag(p.nettopreis, w_))}, wert}, ust,
              Zelle{{q(betrag(p.nettobetrag, w_))}, wert}});
  }

  void abschlaege_zuschlaege() {
    if (r_.abschlaege_zuschlaege.empty()) return;
    s_.ueberschrift(QStringLiteral("Abschläge und Zuschläge auf die Rechnung"));
    s_.tabelle({{22, QStringLiteral("Art")},
                {70, QStringLiteral("Grund")},
                {26, QStringLiteral("Basis"), true},
                {16, QStringLiteral("Prozent"), true},
                {14, QStringLiteral("USt"), true},
                {26, QStringLiteral("Betrag"), true}});
    for (const AbschlagZuschlag& a : r_.abschlaege_zuschlaege) {
      std::string g = a.grund;
      if (!a.grund_code.empty()) {
        g += (g.empty() ? "" : " ") + std::string("(") +
             mit_code(a.grund_code, grund(a.grund_code, a.zuschlag)) + ")";
      }
      std::string ust = prozent(a.satz);
      if (!a.kategorie.empty() && a.kategorie != "S") ust += " " + a.kategorie;
      s_.zeile({Zelle{{a.zuschlag ? QStringLiteral("Zuschlag") : QStringLiteral("Abschlag")}},
                Zelle{{q(g)}}, Zelle{{q(betrag(a.basis, w_))}}, Zelle{{q(prozent(a.prozent))}},
                Zelle{{q(ust)}},
                Zelle{{q(a.zuschlag ? betrag(a.betrag, w_) : abzug(a.betrag, w_))}}});
    }
    s_.tabelle_ende();
  }

  void steuern() {
    if (r_.steuern.empty()) return;
    s_.ueberschrift(QStringLiteral("Umsatzsteuer"));
    s_.tabelle({{46, QStringLiteral("Kategorie")},
                {14, QStringLiteral("Satz"), true},
                {28, QStringLiteral("Nettobetrag"), true},
                {26, QStringLiteral("Steuerbetrag"), true},
                {60, QStringLiteral("Befreiungsgrund")}});
    for (const lesen::Steuer& st : r_.steuern) {
      QStringList grund;
      dazu(grund, "", st.befreiungsgrund);
      const std::string wortlaut = befreiung(st.kategorie, st.befreiungscode);
      if (!st.befreiungscode.empty()) {
        dazu(grund, "",
             mit_code(st.befreiungscode, wortlaut.empty() ? st.befreiungscode : wortlaut));
      } else if (st.befreiungsgrund.empty()) {
        dazu(grund, "", wortlaut);
      }
      s_.zeile({Zelle{{q(mit_code(st.kategorie, steuerkategorie(st.kategorie)))}},
                Zelle{{q(prozent(st.satz))}}, Zelle{{q(betrag(st.basis, w_))}},
                Zelle{{q(betrag(st.betrag, w_))}},
                Zelle{grund.isEmpty() ? QStringList{QString()} : grund}});
    }
    s_.tabelle_ende();
  }

  void summen() {
    const lesen::Summen& m = r_.summen;
    std::vector<std::pair<std::string, std::string>> z;
    auto mit = [&](const std::string& marke, const std::string& wert, const std::string& waehrung) {
      if (!wert.empty()) z.emplace_back(marke, betrag(wert, waehrung));
    };
    mit("Summe der Positionen (netto)", m.positionen, w_);
    if (!m.abschlaege.empty()) z.emplace_back("Summe der Abschläge", abzug(m.abschlaege, w_));
    mit("Summe der Zuschläge", m.zuschlaege, w_);
    mit("Gesamtbetrag netto", m.netto, w_);
    mit("Umsatzsteuer", m.steuer, w_);
    mit("Umsatzsteuer in " + r_.steuerwaehrung, m.steuer_buchwaehrung, r_.steuerwaehrung);
    mit("Gesamtbetrag brutto", m.brutto, w_);
    if (!m.vorausbezahlt.empty()) z.emplace_back("Bereits gezahlt", abzug(m.vorausbezahlt, w_));
    // Amounts for third parties are paid with this invoice on top of its total.
    std::vector<std::string> dritte;
    for (const lesen::Drittzahlung& d : r_.drittzahlungen) {
      std::string marke = "Zahlung an Dritte";
      const std::string was = d.beschreibung.empty() ? d.art
                              : d.art.empty()        ? d.beschreibung
                                                     : d.beschreibung + " (" + d.art + ")";
      if (!was.empty()) marke += ": " + was;
      z.emplace_back(marke, betrag(d.betrag, w_));
      dritte.push_back(d.betrag);
    }
    if (dritte.size() > 1) {
      const std::string s = summe(dritte);
      if (!s.empty()) z.emplace_back("Summe der Zahlungen an Dritte", betrag(s, w_));
    }
    mit("Rundungsbetrag", m.rundung, w_);
    // Labels wrap within their column, clear of the amounts.
    constexpr double kMarke = 96, kMarkenbreite = 66;
    double hoehe = 3 * s_.hoehe(Schrift::Normal) + s_.hoehe(Schrift::Abschnitt) + 4;
    for (const auto& zeile : z) {
      hoehe +=
          s_.hoehe(Schrift::Normal) *
          static_cast<double>(s_.umbrechen(q(zeile.first), Schrift::Normal, kMarkenbreite).size());
    }
    s_.platz(hoehe);  // the heading stays with its amounts
    s_.ueberschrift(QStringLiteral("Summen"));
    for (const auto& [marke, wert] : z) {
      // The amount stands on the label's last line.
      for (const QString& teil : s_.umbrechen(q(marke), Schrift::Normal, kMarkenbreite)) {
        s_.text(kMarke, teil, Schrift::Normal);
      }
      s_.abstand(-s_.hoehe(Schrift::Normal));
      s_.text(Seiten::kRechts, q(wert), Schrift::Normal, true);
    }
    s_.linie(96, s_.y() + 0.3, Seiten::kRechts, s_.y() + 0.3, 0.4);
    s_.abstand(0.8);
    const double oben = s_.y();
    s_.text(96, QStringLiteral("Zahlbetrag"), Schrift::Abschnitt);
    s_.abstand(oben - s_.y());
    s_.text(Seiten::kRechts, q(betrag(m.faellig, w_)), Schrift::Abschnitt, true);
  }

  void zahlung() {
    const lesen::Zahlung& z = r_.zahlung;
    std::vector<std::pair<std::string, std::string>> a;
    auto mit = [&](const std::string& marke, const std::string& wert) {
      if (!wert.empty()) a.emplace_back(marke, wert);
    };
    mit("Zahlungsart", mit_code(z.code, zahlungsart(z.code)));
    if (!z.text.empty() && z.text != zahlungsart(z.code)) mit("Erläuterung", z.text);
    for (const lesen::Konto& k : z.konten) {
      mit("Kontoinhaber", k.name);
      mit("IBAN", iban(k.iban));
      mit("BIC", k.bic);
    }
    mit("Verwendungszweck", z.verwendungszweck);
    mit("Karte (Endziffern)", z.karte);
    mit("Karteninhaber", z.karteninhaber);
    mit("Mandatsreferenz", z.mandat);
    mit("Gläubiger-ID", z.glaeubiger_id);
    mit("Belastetes Konto", iban(z.lastschriftkonto));
    mit("Zahlungsbedingungen", z.bedingungen);
    mit("Fällig am", datum(r_.faellig));
    if (a.empty() && !g_) return;

    constexpr double kCode = 32;  // mm, the GiroCode's side with its quiet zone
    // The heading stays with the code.
    if (g_) s_.platz(kCode + 6 + s_.hoehe(Schrift::Abschnitt) + 4);
    s_.ueberschrift(QStringLiteral("Zahlung"));
    const double breite_wert = g_ ? 174 - 38 - kCode - 6 : 174 - 38;
    const double oben = s_.y();
    for (const auto& [marke, wert] : a) {
      s_.angabe(Seiten::kLinks, 38, breite_wert, q(marke), q(wert));
    }
    if (!g_) return;
    const double unten_text = s_.y();
    const double x0 = Seiten::kRechts - kCode;
    const double modul = kCode / (g_->breite + 8);
    // The dark modules row by row, runs joined; the page's white is the quiet zone.
    const auto dunkel = [this](int zeile, int spalte) {
      return g_->module[static_cast<std::size_t>(zeile) * static_cast<std::size_t>(g_->breite) +
                        static_cast<std::size_t>(spalte)];
    };
    for (int zeile = 0; zeile < g_->breite; ++zeile) {
      int spalte = 0;
      while (spalte < g_->breite) {
        if (!dunkel(zeile, spalte)) {
          ++spalte;
          continue;
        }
        int ende = spalte;
        while (ende < g_->breite && dunkel(zeile, ende)) ++ende;
        s_.flaeche(x0 + (4 + spalte) * modul, oben + (4 + zeile) * modul, (ende - spalte) * modul,
                   modul, false);
        spalte = ende;
      }
    }
    s_.abstand(oben + kCode - s_.y());
    s_.text(x0 + 1, QStringLiteral("GiroCode: zum Bezahlen scannen"), Schrift::Klein);
    s_.abstand(std::max(0.0, unten_text - s_.y()));
  }

  void notizen() {
    if (r_.notizen.empty()) return;
    s_.ueberschrift(QStringLiteral("Bemerkungen"));
    for (const lesen::Notiz& n : r_.notizen) {
      s_.angabe(Seiten::kLinks, 38, 136, q(n.code.empty() ? "Bemerkung" : notiz_thema(n.code)),
                q(n.text));
    }
  }

  void anhaenge() {
    if (r_.anhaenge.empty()) return;
    s_.ueberschrift(QStringLiteral("Anlagen"));
    s_.tabelle({{34, QStringLiteral("Kennung")},
                {56, QStringLiteral("Beschreibung")},
                {84, QStringLiteral("Datei")}});
    const std::vector<std::string> namen = anhang_namen(r_);
    for (std::size_t i = 0; i < r_.anhaenge.size(); ++i) {
      const lesen::Anhang& h = r_.anhaenge[i];
      QStringList datei;
      if (h.eingebettet) {
        datei << q((h.dateiname.empty() ? std::string("(ohne Namen)") : h.dateiname) +
                   (h.mime.empty() ? "" : " (" + h.mime + ")"));
        datei << (namen[i].empty() ? q("nicht übernommen: " + h.nicht_gelesen)
                                   : q("als Dateianhang dieses PDF: " + namen[i]));
      }
      if (!h.uri.empty()) datei << q("extern: " + h.uri);
      if (datei.isEmpty()) datei << QString();
      s_.zeile({Zelle{{q(h.kennung)}}, Zelle{{q(h.beschreibung)}}, Zelle{datei}});
    }
    s_.tabelle_ende();
  }

  Seiten& s_;
  const Rechnung& r_;
  const std::optional<GiroCode>& g_;
  const std::vector<std::string>& pruefung_;
  std::string w_;
  static constexpr double kPosHoechstens = 24;  // mm
  double pos_breite_ = 10;                      // mm, the position column
};

}  // namespace

void rechnung_auslegen(Seiten& s, const lesen::Rechnung& r, const std::optional<GiroCode>& g,
                       const std::vector<std::string>& pruefung) {
  Aufbau(s, r, g, pruefung).alles();
}

QString fusszeile(const lesen::Rechnung& r) {
  const std::string art = r.art.empty() ? "Rechnung" : rechnungsart(r.art);
  std::string s = art + " Nr. " + r.nummer;
  if (!r.datum.empty()) s += " vom " + datum(r.datum);
  if (!r.verkaeufer.name.empty()) s += " · " + r.verkaeufer.name;
  return q(s);
}

}  // namespace einvoice::lesbar
