#include "einvoice/lesbar/lesbar_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

#include "einvoice/lesbar/abschnitte.h"
#include "einvoice/lesbar/anhaenge.h"
#include "einvoice/lesbar/codelisten.h"
#include "einvoice/lesbar/girocode.h"
#include "einvoice/lesbar/seiten.h"

// fontconfig keeps its cache for the whole run and never frees it; the leak
// checker of the sanitizer builds is told so in every program that draws text
// (weak, as in platform/print: a program's own settings take their place).
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

namespace einvoice::lesbar {

std::string lesbares_pdf(const lesen::Rechnung& r, bool pdfa,
                         const std::vector<std::string>& pruefung) {
  QBuffer puffer;
  puffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter w(&puffer);
    w.setPdfVersion(pdfa ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_6);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(720);
    w.setCreator(QStringLiteral("xrechnung"));
    const std::string titel = (r.art.empty() ? "Rechnung" : rechnungsart(r.art)) + " " + r.nummer;
    w.setTitle(QString::fromUtf8(titel.data(), static_cast<qsizetype>(titel.size())));

    Seiten seiten(w);
    rechnung_auslegen(seiten, r, girocode(r), pruefung);
    QPainter p(&w);
    seiten.malen(p, w, fusszeile(r));
    p.end();
  }
  const QByteArray& b = puffer.data();
  std::string seiten(b.constData(), static_cast<std::size_t>(b.size()));
  // The hybrid embeds the attachments itself, beside its invoice.
  return pdfa ? seiten : mit_anhaengen(seiten, r);
}

namespace {

QtMessageHandler weiter = nullptr;

// Without a desktop session Qt warns that XDG_RUNTIME_DIR is not set; drawing
// PDFs needs no runtime folder, so that warning is no news for the user.
void ohne_sitzungswarnung(QtMsgType typ, const QMessageLogContext& ort, const QString& text) {
  if (text.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (weiter) {
    weiter(typ, ort, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(typ, ort, text)));
  }
}

}  // namespace

QtOhneBildschirm::QtOhneBildschirm() {
  if (QGuiApplication::instance()) return;
  weiter = qInstallMessageHandler(ohne_sitzungswarnung);
  static char name[] = "xrechnung";
  static char platform[] = "-platform";
  static char offscreen[] = "offscreen";
  // Qt takes the options it knows out of argv: set them again for each
  // application, or a second one in the same run would look for a display.
  static int argc = 0;
  static char* argv[4] = {};
  argc = 3;
  argv[0] = name;
  argv[1] = platform;
  argv[2] = offscreen;
  argv[3] = nullptr;
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

QtOhneBildschirm::~QtOhneBildschirm() {
  if (app_) qInstallMessageHandler(weiter);
}

}  // namespace einvoice::lesbar
