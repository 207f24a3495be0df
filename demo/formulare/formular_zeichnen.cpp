// formular_zeichnen QUELLORDNER ZIELORDNER
//
// Draws the demo form pages from their readable descriptions: every "*.seite"
// file in QUELLORDNER is one A4 page, written to ZIELORDNER under each name
// that its "ausgabe" lines give; the extension decides the format (.png and
// .jpg at 150 dpi, .pdf as vector graphics). The forms' definition texts
// place their fields with the same measures, so a box drawn here and the
// field laid over it meet.
//
// Page description, one element a line; measures in tenths of a millimetre
// from the top left corner of the page; everything after " : " is text:
//   # comment
//   ausgabe NAME.png|NAME.jpg|NAME.pdf
//   quer                                      landscape (default portrait)
//   text X Y PT [fett] [kursiv] [serif] [rechts|mitte] [hell] : TEXT   Y is the baseline
//   absatz X Y B PT [fett] : TEXT             text wrapped in width B, top at Y
//   linie X1 Y1 X2 Y2 [STAERKE]               STAERKE in tenths of a mm (default 3)
//   rahmen X Y B H [STAERKE]
//   flaeche X Y B H GRAU                      filled, GRAU 0 (black) to 255 (white)
//   feld X Y B H : BESCHRIFTUNG               a box with its label in small print
//   kasten X Y : BESCHRIFTUNG                 a check box (4 mm) with its label
//   balken X Y B H : TEXT                     a section heading: dark bar, white text
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kA4Breite = 2100;  // tenths of a millimetre
constexpr double kA4Hoehe = 2970;
constexpr int kRasterDpi = 150;
constexpr int kPdfDpi = 600;
const char* const kSchrift = "Liberation Sans";
const char* const kSerifSchrift = "Liberation Serif";
const QColor kLinienFarbe(40, 48, 56);
const QColor kBalkenFarbe(52, 73, 94);
const QColor kBeschriftung(70, 78, 86);

struct Element {
  std::string art;
  std::vector<double> zahlen;
  std::vector<std::string> schalter;  // fett, kursiv, serif, rechts, mitte, hell
  std::string text;
  int zeile = 0;

  bool hat(const char* s) const {
    return std::find(schalter.begin(), schalter.end(), s) != schalter.end();
  }
};

struct Seite {
  fs::path quelle;
  bool quer = false;
  std::vector<std::string> ausgaben;
  std::vector<Element> elemente;
};

struct Fehler {
  std::string text;
};

std::optional<double> als_zahl(const std::string& s) {
  try {
    std::size_t gelesen = 0;
    const double d = std::stod(s, &gelesen);
    if (gelesen == s.size()) return d;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// How many numbers each element takes (the first count is required, the
// second the most allowed).
std::optional<std::pair<std::size_t, std::size_t>> zahlen_von(const std::string& art) {
  if (art == "text") return std::pair<std::size_t, std::size_t>{3, 3};
  if (art == "absatz") return std::pair<std::size_t, std::size_t>{4, 4};
  if (art == "linie") return std::pair<std::size_t, std::size_t>{4, 5};
  if (art == "rahmen") return std::pair<std::size_t, std::size_t>{4, 5};
  if (art == "flaeche") return std::pair<std::size_t, std::size_t>{5, 5};
  if (art == "feld" || art == "balken") return std::pair<std::size_t, std::size_t>{4, 4};
  if (art == "kasten") return std::pair<std::size_t, std::size_t>{2, 2};
  return std::nullopt;
}

Seite lies_seite(const fs::path& pfad) {
  std::ifstream ein(pfad);
  if (!ein) throw Fehler{pfad.string() + ": nicht lesbar"};
  Seite seite;
  seite.quelle = pfad;
  std::string zeile;
  int nr = 0;
  while (std::getline(ein, zeile)) {
    ++nr;
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    const auto fehler = [&](const std::string& was) {
      return Fehler{pfad.string() + ":" + std::to_string(nr) + ": " + was};
    };
    std::string vorn = zeile;
    std::string text;
    const auto trenner = zeile.find(" : ");
    if (trenner != std::string::npos) {
      vorn = zeile.substr(0, trenner);
      text = zeile.substr(trenner + 3);
    }
    std::istringstream woerter(vorn);
    std::string art;
    if (!(woerter >> art) || art[0] == '#') continue;
    if (art == "ausgabe") {
      std::string name;
      woerter >> name;
      if (name.empty() || name.find('/') != std::string::npos)
        throw fehler("ausgabe braucht einen Dateinamen ohne Ordner");
      seite.ausgaben.push_back(name);
      continue;
    }
    if (art == "quer") {
      seite.quer = true;
      continue;
    }
    const auto anzahl = zahlen_von(art);
    if (!anzahl) throw fehler("unbekanntes Element \"" + art + "\"");
    Element e;
    e.art = art;
    e.text = text;
    e.zeile = nr;
    std::string wort;
    while (woerter >> wort) {
      if (auto z = als_zahl(wort); z && e.schalter.empty())
        e.zahlen.push_back(*z);
      else
        e.schalter.push_back(wort);
    }
    if (e.zahlen.size() < anzahl->first || e.zahlen.size() > anzahl->second)
      throw fehler(art + " braucht " + std::to_string(anzahl->first) + " Zahlen");
    for (const auto& s : e.schalter)
      if (s != "fett" && s != "kursiv" && s != "serif" && s != "rechts" && s != "mitte" &&
          s != "hell")
        throw fehler("unbekannte Angabe \"" + s + "\"");
    seite.elemente.push_back(std::move(e));
  }
  if (seite.ausgaben.empty()) throw Fehler{pfad.string() + ": keine ausgabe"};
  return seite;
}

// The painter works in hundredths of a millimetre, so that font sizes, which
// Qt takes as whole pixels, come out within a hundredth of a millimetre.
constexpr double kFein = 10;

QFont schrift(double punkt, bool fett = false, bool kursiv = false, bool serif = false) {
  QFont f(serif ? kSerifSchrift : kSchrift);
  f.setPixelSize(static_cast<int>(punkt * 0.352778 * 100 + 0.5));  // points to 1/100 mm
  f.setBold(fett);
  f.setItalic(kursiv);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QPen stift(double staerke, const QColor& farbe = kLinienFarbe) {
  QPen p(farbe);
  p.setWidthF(staerke * kFein);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

QRectF rechteck(double x, double y, double b, double h) {
  return QRectF(x * kFein, y * kFein, b * kFein, h * kFein);
}

// Text in a PDF is drawn as outlines: a PDF reader that rebuilds text runs
// from the glyph positions (the office suite's drawing program does) would
// otherwise spread the words apart.
bool als_umriss = false;

void schreibe(QPainter& p, double x, double y, const QString& text, const QFont& f,
              const QColor& farbe, const char* ausrichtung = "") {
  double links = x * kFein;
  const double breite = QFontMetricsF(f).horizontalAdvance(text);
  if (std::string(ausrichtung) == "rechts") links -= breite;
  if (std::string(ausrichtung) == "mitte") links -= breite / 2;
  if (als_umriss) {
    QPainterPath pfad;
    pfad.addText(QPointF(links, y * kFein), f, text);
    p.fillPath(pfad, farbe);
    return;
  }
  p.setFont(f);
  p.setPen(farbe);
  p.drawText(QPointF(links, y * kFein), text);
}

// A paragraph broken into lines of at most `breite` (tenths of a millimetre),
// the first baseline one line height below `oben`.
void schreibe_absatz(QPainter& p, double x, double oben, double breite, const QString& text,
                     const QFont& f) {
  const QFontMetricsF m(f);
  const double zeilenhoehe = m.lineSpacing() / kFein;
  double y = oben + m.ascent() / kFein;
  QString zeile;
  for (const QString& wort : text.split(' ', Qt::SkipEmptyParts)) {
    const QString laenger = zeile.isEmpty() ? wort : zeile + ' ' + wort;
    if (!zeile.isEmpty() && m.horizontalAdvance(laenger) > breite * kFein) {
      schreibe(p, x, y, zeile, f, Qt::black);
      y += zeilenhoehe;
      zeile = wort;
    } else {
      zeile = laenger;
    }
  }
  if (!zeile.isEmpty()) schreibe(p, x, y, zeile, f, Qt::black);
}

void zeichne(QPainter& p, const Seite& seite) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (const Element& e : seite.elemente) {
    const auto& z = e.zahlen;
    const QString text = QString::fromStdString(e.text);
    p.setBrush(Qt::NoBrush);
    if (e.art == "text") {
      const char* ausrichtung = e.hat("rechts") ? "rechts" : e.hat("mitte") ? "mitte" : "";
      schreibe(p, z[0], z[1], text, schrift(z[2], e.hat("fett"), e.hat("kursiv"), e.hat("serif")),
               e.hat("hell") ? kBeschriftung : Qt::black, ausrichtung);
    } else if (e.art == "absatz") {
      schreibe_absatz(p, z[0], z[1], z[2], text, schrift(z[3], e.hat("fett")));
    } else if (e.art == "linie") {
      p.setPen(stift(z.size() > 4 ? z[4] : 3));
      p.drawLine(QPointF(z[0] * kFein, z[1] * kFein), QPointF(z[2] * kFein, z[3] * kFein));
    } else if (e.art == "rahmen") {
      p.setPen(stift(z.size() > 4 ? z[4] : 3));
      p.drawRect(rechteck(z[0], z[1], z[2], z[3]));
    } else if (e.art == "flaeche") {
      const int grau = std::clamp(static_cast<int>(z[4]), 0, 255);
      p.fillRect(rechteck(z[0], z[1], z[2], z[3]), QColor(grau, grau, grau));
    } else if (e.art == "feld") {
      p.setPen(stift(2));
      p.setBrush(Qt::white);
      p.drawRect(rechteck(z[0], z[1], z[2], z[3]));
      schreibe(p, z[0] + 12, z[1] + 26, text, schrift(6.5), kBeschriftung);
    } else if (e.art == "kasten") {
      p.setPen(stift(2.5));
      p.setBrush(Qt::white);
      p.drawRect(rechteck(z[0], z[1], 40, 40));
      schreibe(p, z[0] + 60, z[1] + 34, text, schrift(9), Qt::black);
    } else if (e.art == "balken") {
      p.fillRect(rechteck(z[0], z[1], z[2], z[3]), kBalkenFarbe);
      schreibe(p, z[0] + 20, z[1] + z[3] / 2 + 13, text, schrift(10, true), Qt::white);
    }
  }
}

void male_raster(const Seite& seite, const fs::path& ziel, bool jpg) {
  const double b = seite.quer ? kA4Hoehe : kA4Breite;
  const double h = seite.quer ? kA4Breite : kA4Hoehe;
  const double pixel_je_zehntel = kRasterDpi / 254.0;
  QImage bild(static_cast<int>(b * pixel_je_zehntel + 0.5),
              static_cast<int>(h * pixel_je_zehntel + 0.5), QImage::Format_RGB32);
  bild.setDotsPerMeterX(static_cast<int>(kRasterDpi / 0.0254 + 0.5));
  bild.setDotsPerMeterY(static_cast<int>(kRasterDpi / 0.0254 + 0.5));
  bild.fill(Qt::white);
  {
    QPainter p(&bild);
    p.scale(pixel_je_zehntel / kFein, pixel_je_zehntel / kFein);
    zeichne(p, seite);
  }
  // A form page has no colours worth keeping: grey keeps the PNG small.
  const QImage grau = jpg ? bild : bild.convertToFormat(QImage::Format_Grayscale8);
  if (!grau.save(QString::fromStdString(ziel.string()), jpg ? "JPG" : "PNG", jpg ? 85 : -1))
    throw Fehler{ziel.string() + ": kann nicht geschrieben werden"};
}

void male_pdf(const Seite& seite, const fs::path& ziel) {
  QPdfWriter pdf(QString::fromStdString(ziel.string()));
  pdf.setResolution(kPdfDpi);
  pdf.setCreator("formular_zeichnen");
  pdf.setTitle(QString::fromStdString(seite.quelle.stem().string()));
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                seite.quer ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
  QPainter p;
  if (!p.begin(&pdf)) throw Fehler{ziel.string() + ": kann nicht geschrieben werden"};
  const double einheit = kPdfDpi / 254.0;
  p.scale(einheit / kFein, einheit / kFein);
  als_umriss = true;
  zeichne(p, seite);
  als_umriss = false;
  p.end();
}

void male(const Seite& seite, const fs::path& zielordner) {
  for (const std::string& name : seite.ausgaben) {
    const fs::path ziel = zielordner / name;
    std::string endung = ziel.extension().string();
    std::transform(endung.begin(), endung.end(), endung.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (endung == ".png" || endung == ".jpg")
      male_raster(seite, ziel, endung == ".jpg");
    else if (endung == ".pdf")
      male_pdf(seite, ziel);
    else
      throw Fehler{seite.quelle.string() + ": ausgabe " + name + " ist weder .png, .jpg noch .pdf"};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: formular_zeichnen QUELLORDNER ZIELORDNER\n";
    return 2;
  }
  // Drawing needs fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Only what stops the drawing is worth a line in the build's output.
  qInstallMessageHandler([](QtMsgType art, const QMessageLogContext&, const QString& text) {
    if (art == QtCriticalMsg || art == QtFatalMsg) std::cerr << text.toStdString() << "\n";
  });
  QGuiApplication app(argc, argv);
  try {
    std::vector<fs::path> quellen;
    for (const auto& e : fs::directory_iterator(argv[1]))
      if (e.path().extension() == ".seite") quellen.push_back(e.path());
    std::sort(quellen.begin(), quellen.end());
    fs::create_directories(argv[2]);
    for (const fs::path& q : quellen) male(lies_seite(q), argv[2]);
  } catch (const Fehler& f) {
    std::cerr << "formular_zeichnen: " << f.text << "\n";
    return 1;
  } catch (const std::exception& f) {
    std::cerr << "formular_zeichnen: " << f.what() << "\n";
    return 1;
  }
  return 0;
}
