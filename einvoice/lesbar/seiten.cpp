/*
 * Lays out pages as lists of drawing commands in millimetres and draws them afterwards onto a
 * QPainter. The layout calls move y_ down the page and open a new page when the next piece would
 * pass kUnten; each new page gets the running header from kopf_ and, inside a table, the table
 * header again. tabelle sets a block mark, so that a heading and header row that would stay alone
 * at a page's end are cut from the page's command list, shifted and moved onto the next page
 * together with the first row. malen only runs once layout is done, since every footer needs the
 * total page count; all widths come from QFontMetricsF made on the same device as the drawing.
 */
#include "einvoice/lesbar/seiten.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <utility>

namespace einvoice::lesbar {
namespace {

constexpr double kPolster = 1.0;  // mm inside a table cell
// Fill of a table's header band.
const QColor kGrau(232, 232, 232);
// Colour of the thin lines and of the footer rule.
const QColor kLinie(150, 150, 150);

// Without hinting and kerning a word's width does not depend on its neighbours, which umbrechen
// relies on when it adds word and blank widths together.
QFont schrift(double punkt, bool fett) {
  QFont f;
  f.setFamilies({QStringLiteral("Liberation Sans")});
  f.setPointSizeF(punkt);
  f.setBold(fett);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

// Control characters would show as boxes or break the layout.
QString druckbar(QString s) {
  // Control characters and line and paragraph separators become blanks one for one, so the string
  // keeps its length.
  for (QChar& c : s) {
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      c = QLatin1Char(' ');
  }
  return s;
}

// After these characters an identifier, a URN, a URL or a mail address may
// be broken without losing what it says.
bool trenner(QChar c) {
  // A break falls after one of these, so the separator ends the line it closes.
  static const QString kTrenner = QStringLiteral(":/.-_,;#?&=@+)\\|");
  return kTrenner.contains(c);
}

}  // namespace

// mm_ is device dots per mm: at 720 dpi that is 720 / 25.4, about 28.35. Layout starts with one
// empty page.
Seiten::Seiten(QPagedPaintDevice& geraet) {
  mm_ = geraet.logicalDpiX() / 25.4;
  fonts_ = {schrift(9, false), schrift(9, true), schrift(7.5, false), schrift(16, true),
            schrift(10.5, true)};
  for (const QFont& f : fonts_) metriken_.emplace_back(f, &geraet);
  seiten_.emplace_back();
}

double Seiten::hoehe(Schrift s) const { return metrik(s).lineSpacing() / mm_; }

double Seiten::breite(const QString& text, Schrift s) const {
  return metrik(s).horizontalAdvance(text) / mm_;
}

// Every paragraph between "\n" gives at least one line, an empty one when it holds no word; its
// words are packed greedily, a blank between two, against the width in device units.
QStringList Seiten::umbrechen(const QString& text, Schrift s, double max) const {
  QStringList r;
  const double grenze = max * mm_;
  const QFontMetricsF& m = metrik(s);
  for (const QString& absatz : text.split(QLatin1Char('\n'))) {
    QString zeile;
    double zeile_breite = 0;
    const double blank = m.horizontalAdvance(QLatin1Char(' '));
    for (QString wort : druckbar(absatz).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      double w = m.horizontalAdvance(wort);
      if (!zeile.isEmpty() && zeile_breite + blank + w <= grenze) {
        zeile += QLatin1Char(' ') + wort;
        zeile_breite += blank + w;
        continue;
      }
      if (!zeile.isEmpty()) r << zeile;
      // A word wider than the line is broken after its last separator that
      // fits, and only where it has none, where it must.
      while (w > grenze && wort.size() > 1) {
        // n grows to the longest prefix that fits, but is at least 1 even when one character is
        // wider; t then goes back to the last separator within it. For "urn:bestattung:leistung:…"
        // at 27.5 mm the break goes after a colon even when a few more letters would fit.
        qsizetype n = 1;
        while (n < wort.size() && m.horizontalAdvance(wort.left(n + 1)) <= grenze) ++n;
        qsizetype t = n;
        while (t > 0 && !trenner(wort[t - 1])) --t;
        if (t > 0) n = t;
        r << wort.left(n);
        wort = wort.mid(n);
        w = m.horizontalAdvance(wort);
      }
      zeile = wort;
      zeile_breite = w;
    }
    r << zeile;
  }
  return r;
}

// The widest piece between blanks, line breaks or after separators: the narrowest width at which
// umbrechen never has to split a piece where it has no separator.
double Seiten::breitestes_stueck(const QString& text, Schrift s) const {
  double r = 0;
  QString stueck;
  for (const QChar c : druckbar(text)) {
    const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\n');
    if (!blank) stueck += c;
    if (blank || trenner(c)) {
      r = std::max(r, breite(stueck, s));
      stueck.clear();
    }
  }
  return std::max(r, breite(stueck, s));
}

// Opens a new page only when mm more would pass kUnten.
void Seiten::platz(double mm) {
  if (y_ + mm > kUnten) neue_seite();
}

// kopf_ draws the running header and returns its height in mm, and the page's content starts below
// it.
void Seiten::neue_seite() {
  seiten_.emplace_back();
  y_ = kOben;
  if (kopf_) y_ += kopf_(*this);
  seitenanfang_ = y_;
  if (in_tabelle_) tabellenkopf();
}

// Needs block_ set. When the mark lies on an earlier page or already at the top of this one,
// moving gains nothing and the block stays. Otherwise its commands go onto a new page, each
// shifted by the same amount; a Linie holds its second y in h, so that moves too.
void Seiten::block_umsetzen() {
  const Marke b = *block_;
  block_.reset();
  // Already at the top of its page, the block would gain nothing on the next:
  // what follows runs on over the pages from here.
  if (b.seite + 1 != seiten_.size() || b.y <= seitenanfang_ + 0.01) return;
  std::vector<Befehl>& alt = seiten_.back();
  const std::vector<Befehl> teil(alt.begin() + static_cast<std::ptrdiff_t>(b.befehl), alt.end());
  alt.resize(b.befehl);
  const double hoehe_block = y_ - b.y;
  // The block already holds the table header, so neue_seite must not draw it a second time.
  const bool tabelle_offen = std::exchange(in_tabelle_, false);  // its header is in the block
  neue_seite();
  in_tabelle_ = tabelle_offen;
  const double versatz = y_ - b.y;
  for (Befehl c : teil) {
    c.y += versatz;
    if (c.art == Befehl::Linie) c.h += versatz;
    seiten_.back().push_back(std::move(c));
  }
  // Layout goes on below the moved block.
  y_ += hoehe_block;
}

void Seiten::text_bei(double x, double y_grund, const QString& t, Schrift s) {
  seiten_.back().push_back({Befehl::Text, x, y_grund, 0, 0, s, druckbar(t), false});
}

// Places the baseline one ascent below the current top, after making room for one line of that
// font.
void Seiten::text(double x, const QString& t, Schrift s, bool rechts_buendig) {
  platz(hoehe(s));
  const double links = rechts_buendig ? x - breite(t, s) : x;
  text_bei(links, y_ + metrik(s).ascent() / mm_, t, s);
  y_ += hoehe(s);
}

// A line stronger than 0.3 is marked through the grau field; malen draws it black and 0.4 mm wide,
// all others grey and 0.2 mm.
void Seiten::linie(double x1, double y1, double x2, double y2, double staerke) {
  seiten_.back().push_back({Befehl::Linie, x1, y1, x2, y2, Schrift::Normal, {}, staerke > 0.3});
}

void Seiten::flaeche(double x, double y, double b, double h, bool grau) {
  seiten_.back().push_back({Befehl::Flaeche, x, y, b, h, Schrift::Normal, {}, grau});
}

// The heading needs room for itself and three lines under it; the marks around it let tabelle take
// it along with the table.
void Seiten::ueberschrift(const QString& titel) {
  platz(hoehe(Schrift::Abschnitt) + 3 * hoehe(Schrift::Normal));
  ueberschrift_anfang_ = hier();
  abstand(2.5);
  text(kLinks, titel, Schrift::Abschnitt);
  linie(kLinks, y_, kRechts, y_);
  abstand(1.2);
  ueberschrift_ende_ = hier();
}

// Room is kept for at most three lines of the value; longer values run on over the page through
// text's own check.
void Seiten::angabe(double x, double breite_marke, double breite_wert, const QString& marke,
                    const QString& wert) {
  const QStringList zeilen = umbrechen(wert, Schrift::Normal, breite_wert);
  platz(hoehe(Schrift::Normal) * std::min<qsizetype>(zeilen.size(), 3));
  const double oben = y_;
  text(x, marke, Schrift::Klein);
  y_ = oben;
  for (const QString& z : zeilen) text(x + breite_marke, z, Schrift::Normal);
}

// When nothing was drawn since the heading, the same page and command count, the block starts at
// the heading. If the header and three rows do not fit, the block moves at once.
void Seiten::tabelle(const std::vector<Spalte>& spalten) {
  spalten_ = spalten;
  // A heading right above the table goes with it.
  const Marke jetzt = hier();
  const bool nach_ueberschrift =
      jetzt.seite == ueberschrift_ende_.seite && jetzt.befehl == ueberschrift_ende_.befehl;
  block_ = nach_ueberschrift ? ueberschrift_anfang_ : jetzt;
  if (y_ + hoehe(Schrift::Fett) + 3 * hoehe(Schrift::Normal) > kUnten) block_umsetzen();
  in_tabelle_ = true;
  tabellenkopf();
}

void Seiten::tabellenkopf() {
  const double h = hoehe(Schrift::Klein) + 2 * kPolster;
  flaeche(kLinks, y_, kRechts - kLinks, h, true);
  double x = kLinks;
  for (const Spalte& s : spalten_) {
    const double grund = y_ + kPolster + metrik(Schrift::Klein).ascent() / mm_;
    const double links =
        s.rechts ? x + s.breite - kPolster - breite(s.titel, Schrift::Klein) : x + kPolster;
    text_bei(links, grund, s.titel, Schrift::Klein);
    x += s.breite;
  }
  y_ += h;
}

// Each cell is wrapped at its column width less padding and indent, which is held to half the
// column; its first line uses the cell's font, the rest the small one. The row is as tall as its
// tallest column plus padding.
void Seiten::zeile(const std::vector<Zelle>& zellen) {
  struct Stueck {
    QString text;
    Schrift schrift;
    double einzug;
  };
  std::vector<std::vector<Stueck>> spalten(spalten_.size());
  double zeilenhoehe = 0;
  for (std::size_t c = 0; c < spalten_.size() && c < zellen.size(); ++c) {
    double h = 0;
    const double einzug = std::min(zellen[c].einzug, spalten_[c].breite / 2);
    for (int i = 0; i < zellen[c].zeilen.size(); ++i) {
      const Schrift s = i == 0 ? zellen[c].erste : Schrift::Klein;
      for (const QString& z :
           umbrechen(zellen[c].zeilen[i], s, spalten_[c].breite - 2 * kPolster - einzug)) {
        spalten[c].push_back({z, s, einzug});
        h += hoehe(s);
      }
    }
    zeilenhoehe = std::max(zeilenhoehe, h);
  }
  zeilenhoehe += 2 * kPolster;
  // Space on an empty page below two header bands: a taller row does not get a new page first but
  // runs on from where it is.
  const double seite_frei = kUnten - kOben - 2 * (hoehe(Schrift::Klein) + 2 * kPolster);
  // Only the table's first row still has block_ set, so it takes its header and heading over with
  // it; later rows break normally.
  if (block_ && y_ + zeilenhoehe > kUnten) {
    // The table's first row: its header (and heading) go with it.
    block_umsetzen();
  } else if (y_ + zeilenhoehe > kUnten && zeilenhoehe <= seite_frei) {
    neue_seite();
  }
  block_.reset();

  // A row taller than a page goes on over the next pages, column by column.
  std::vector<std::size_t> naechste(spalten.size(), 0);
  // Each column draws its lines until the next would pass kUnten; when any column has lines left,
  // a new page with the table header follows and every column continues from naechste.
  for (;;) {
    const double oben = y_;
    double unten = oben;
    bool fertig = true;
    double x = kLinks;
    for (std::size_t c = 0; c < spalten.size(); ++c) {
      double yy = oben + kPolster;
      while (naechste[c] < spalten[c].size()) {
        const Stueck& st = spalten[c][naechste[c]];
        if (yy + hoehe(st.schrift) > kUnten) break;
        const double links = spalten_[c].rechts
                                 ? x + spalten_[c].breite - kPolster - breite(st.text, st.schrift)
                                 : x + kPolster + st.einzug;
        text_bei(links, yy + metrik(st.schrift).ascent() / mm_, st.text, st.schrift);
        yy += hoehe(st.schrift);
        ++naechste[c];
      }
      if (naechste[c] < spalten[c].size()) fertig = false;
      unten = std::max(unten, yy);
      x += spalten_[c].breite;
    }
    if (fertig) {
      y_ = unten + kPolster;
      linie(kLinks, y_, kRechts, y_, 0.1);
      return;
    }
    neue_seite();
  }
}

void Seiten::tabelle_ende() {
  in_tabelle_ = false;
  block_.reset();
  abstand(1);
}

// A new device page comes before every page but the first; the footer and the "Seite i von n" line
// are drawn on each page, below kUnten.
void Seiten::malen(QPainter& p, QPagedPaintDevice& geraet, const QString& fusszeile) const {
  const int n = seitenzahl();
  for (int i = 0; i < n; ++i) {
    if (i > 0) geraet.newPage();
    for (const Befehl& b : seiten_[static_cast<std::size_t>(i)]) {
      switch (b.art) {
        case Befehl::Text:
          p.setFont(font(b.schrift));
          p.setPen(Qt::black);
          p.drawText(QPointF(b.x * mm_, b.y * mm_), b.text);
          break;
        case Befehl::Linie:
          p.setPen(QPen(b.grau ? QColor(Qt::black) : kLinie, (b.grau ? 0.4 : 0.2) * mm_));
          p.drawLine(QPointF(b.x * mm_, b.y * mm_), QPointF(b.b * mm_, b.h * mm_));
          break;
        case Befehl::Flaeche:
          p.fillRect(QRectF(b.x * mm_, b.y * mm_, b.b * mm_, b.h * mm_),
                     b.grau ? kGrau : QColor(Qt::black));
          break;
      }
    }
    // Footer: what the document is, and where in it this page stands.
    const double y = kUnten + 4;
    p.setPen(QPen(kLinie, 0.2 * mm_));
    p.drawLine(QPointF(kLinks * mm_, y * mm_), QPointF(kRechts * mm_, y * mm_));
    p.setFont(font(Schrift::Klein));
    p.setPen(Qt::black);
    const double grund = y + 1 + metrik(Schrift::Klein).ascent() / mm_;
    p.drawText(QPointF(kLinks * mm_, grund * mm_), druckbar(fusszeile));
    const QString seite = QStringLiteral("Seite %1 von %2").arg(i + 1).arg(n);
    p.drawText(QPointF((kRechts - breite(seite, Schrift::Klein)) * mm_, grund * mm_), seite);
  }
}

}  // namespace einvoice::lesbar
