// Laying out text on A4 pages, recorded first and painted afterwards, so that
// every page can say "Seite x von y" and tables repeat their header row on
// each page they run onto. All measures are millimetres from the top left
// corner of the page; texts are plain text (never markup).
//
//   Seiten s(pdf_writer);                  // measures with the writer's fonts
//   s.ueberschrift("Positionen");
//   s.tabelle({{10, "Pos."}, {80, "Bezeichnung"}, {25, "Betrag", true}});
//   s.zeile({{"1"}, {"Kranz", "aus Eichenlaub"}, {"170,00 €"}});
//   s.tabelle_ende();
//   s.malen(painter, pdf_writer, "Rechnung 17");   // every page with its footer
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace einvoice::lesbar {

enum class Schrift { Normal, Fett, Klein, Titel, Abschnitt };

struct Spalte {
  double breite = 0;  // mm
  QString titel;
  bool rechts = false;  // right-aligned (amounts)
};

// A table cell: its lines (each wrapped to the column), the font of the first
// line and how far (mm) the cell's text is indented from the column's left.
struct Zelle {
  QStringList zeilen;
  Schrift erste = Schrift::Normal;
  double einzug = 0;
};

class Seiten {
 public:
  static constexpr double kBreite = 210, kHoehe = 297;
  static constexpr double kLinks = 18, kRechts = 192, kOben = 16, kUnten = 280;

  explicit Seiten(QPagedPaintDevice& geraet);

  double y() const { return y_; }
  void abstand(double mm) { y_ += mm; }
  // A new page when less than `mm` is left on this one.
  void platz(double mm);
  void neue_seite();

  double hoehe(Schrift s) const;  // line height
  double breite(const QString& text, Schrift s) const;
  // `text` broken into lines that fit `breite`; its own line breaks are kept.
  // A word longer than the line is broken after one of the characters that
  // part an identifier or address (":" "/" "." "-" "_" and the like), and only
  // where it has none of them, between two letters.
  QStringList umbrechen(const QString& text, Schrift s, double breite) const;
  // The width of the widest piece of `text` that umbrechen() keeps whole
  // (a word, or the part of an identifier between two separators).
  double breitestes_stueck(const QString& text, Schrift s) const;

  // One line of text at the current position; it moves on by the line height.
  void text(double x, const QString& t, Schrift s, bool rechts_buendig = false);
  // Text at a fixed place without moving on (baseline `y_grund`).
  void text_bei(double x, double y_grund, const QString& t, Schrift s);
  void linie(double x1, double y1, double x2, double y2, double staerke = 0.2);
  void flaeche(double x, double y, double b, double h, bool grau = false);

  void ueberschrift(const QString& titel);
  // Label and value side by side; the value wraps under itself.
  void angabe(double x, double breite_marke, double breite_wert, const QString& marke,
              const QString& wert);

  // A table's header row is never left alone at the foot of a page: when its
  // first row does not fit there, the header (with a heading just above it)
  // moves onto the next page with that row.
  void tabelle(const std::vector<Spalte>& spalten);
  void zeile(const std::vector<Zelle>& zellen);
  void tabelle_ende();

  // Something drawn on every page after the first, below the top margin
  // (the running header); it returns the height it took.
  void kopf_folgeseiten(std::function<double(Seiten&)> kopf) { kopf_ = std::move(kopf); }

  int seitenzahl() const { return static_cast<int>(seiten_.size()); }
  void malen(QPainter& p, QPagedPaintDevice& geraet, const QString& fusszeile) const;

 private:
  struct Befehl {
    enum Art { Text, Linie, Flaeche } art;
    double x, y, b, h;
    Schrift schrift;
    QString text;
    bool grau;
  };
  const QFont& font(Schrift s) const { return fonts_[static_cast<int>(s)]; }
  const QFontMetricsF& metrik(Schrift s) const { return metriken_[static_cast<int>(s)]; }
  void tabellenkopf();
  // Where a run of commands starts that must stay with what follows it.
  struct Marke {
    std::size_t seite = 0, befehl = 0;
    double y = 0;
  };
  Marke hier() const { return {seiten_.size() - 1, seiten_.back().size(), y_}; }
  // The heading and table header held back since `block_` onto a new page.
  void block_umsetzen();

  double mm_ = 1;  // device units per millimetre
  std::array<QFont, 5> fonts_;
  std::vector<QFontMetricsF> metriken_;
  std::vector<std::vector<Befehl>> seiten_;
  double y_ = kOben;
  std::vector<Spalte> spalten_;
  bool in_tabelle_ = false;
  double seitenanfang_ = kOben;  // where the current page's content starts
  Marke ueberschrift_anfang_, ueberschrift_ende_;
  std::optional<Marke> block_;  // a heading or table header not yet followed by a row
  std::function<double(Seiten&)> kopf_;
};

}  // namespace einvoice::lesbar
