#include "einvoice/eingang_aktionen.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

#include "einvoice/cii_erzeugung.h"
#include "einvoice/lesbar/anzeigen.h"
#include "einvoice/lesbar/befehlszeile.h"
#include "einvoice/lesbar/hybrid.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "einvoice/zahlwert.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/gui/text_qt.h"
#include "platform/process/mail_aufruf.h"
#include "platform/process/programm.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace einvoice {
namespace {

namespace fs = std::filesystem;
using plat::text::cp850;

constexpr const char* kTitel = "XRechnung";

Dateiwahl& dateiwahl() {
  static Dateiwahl wahl;
  return wahl;
}

void melde(const std::string& text, QWidget* besitzer) {
  plat::ui::benutzer().meldung(text, kTitel, besitzer);
}

void zeige_eingang(const fs::path& datei, QWidget* besitzer) {
  plat::Ergebnis<fs::path> pdf = lesbar::zeige_rechnung(datei);
  if (!pdf) melde(pdf.meldung(), besitzer);
}

// The invoice file of the number in the window, read; or nullopt after a message.
std::optional<lesen::Gelesen> eigene_rechnung(const Eingabefenster& e, std::string& pfad) {
  const std::string nummer(ohne_endblanks(e.aEC[0]->text850()));
  if (std::string f = nummer_fehler(nummer); !f.empty() || nummer.empty()) {
    melde(nummer.empty() ? cp850("Bitte zuerst die Rechnungsnummer eingeben.") : f, e.oDlg.get());
    return std::nullopt;
  }
  pfad = rechnungs_datei(nummer);
  if (!plat::files::datei_existiert(pfad)) {
    melde(cp850("Die Rechnung Nr. ") + nummer + cp850(" ist noch nicht geschrieben (") + pfad +
              cp850("). Bitte zuerst mit Alt+X schreiben."),
          e.oDlg.get());
    return std::nullopt;
  }
  lesen::Gelesen g = lesen::lies_rechnung_datei(plat::files::host_pfad(pfad));
  if (!g.rechnung) {
    melde(lesbar::programmtext(g.fehler), e.oDlg.get());
    return std::nullopt;
  }
  return g;
}

// Writes the hybrid of the window's invoice beside it; its host path, or
// nullopt after a message.
std::optional<fs::path> schreibe_hybrid(const Eingabefenster& e, std::string& nummer) {
  std::string pfad;
  std::optional<lesen::Gelesen> g = eigene_rechnung(e, pfad);
  if (!g) return std::nullopt;
  nummer = g->rechnung->nummer;
  lesbar::Hybrid h = lesbar::hybrid_pdf(*g->rechnung, g->xml);
  if (!h.fehler.empty()) {
    melde(lesbar::programmtext(h.fehler), e.oDlg.get());
    return std::nullopt;
  }
  const fs::path ziel = lesbar::freier_name(lesbar::hybrid_ausgabe(plat::files::host_pfad(pfad)));
  if (plat::Erfolg f = plat::files::schreibe_host_datei_atomar(ziel, h.pdf); !f) {
    melde(f.meldung(), e.oDlg.get());
    return std::nullopt;
  }
  return ziel;
}

QPushButton* knopf(Eingabefenster& e, const char* text, int y, const char* name) {
  auto* k = new QPushButton(QString::fromUtf8(text), e.oDlg->zeichenflaeche());
  plat::gui::platziere(k, {10, y}, {180, 24});
  k->setObjectName(QString::fromUtf8(name));
  k->setFocusPolicy(Qt::ClickFocus);  // Tab runs through the entry fields only
  return k;
}

// Takes files dropped onto the window.
class Ablage : public QObject {
 public:
  explicit Ablage(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
    fenster->setAcceptDrops(true);
    fenster->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override {
    if (ev->type() == QEvent::DragEnter || ev->type() == QEvent::DragMove) {
      auto* d = static_cast<QDropEvent*>(ev);
      if (datei(d->mimeData())) d->acceptProposedAction();
      return true;
    }
    if (ev->type() == QEvent::Drop) {
      auto* d = static_cast<QDropEvent*>(ev);
      if (std::optional<fs::path> p = datei(d->mimeData())) {
        d->acceptProposedAction();
        zeige_eingang(*p, fenster_);
      }
      return true;
    }
    return QObject::eventFilter(o, ev);
  }

 private:
  static std::optional<fs::path> datei(const QMimeData* m) {
    if (!m || !m->hasUrls() || m->urls().isEmpty() || !m->urls().front().isLocalFile())
      return std::nullopt;
    return fs::path(m->urls().front().toLocalFile().toStdString());
  }
  QWidget* fenster_;
};

}  // namespace

void setze_dateiwahl(Dateiwahl wahl) { dateiwahl() = std::move(wahl); }

QPushButton* knopf_fuer_taste(const Eingabefenster& e, int code) {
  const char* name = nullptr;
  switch (code - kAltTaste) {
    case 'A':
      name = "eingang_anzeigen";
      break;
    case 'L':
      name = "lesbare_pdf";
      break;
    case 'H':
      name = "hybrid_pdf";
      break;
    case 'M':
      name = "per_mail";
      break;
    default:
      return nullptr;
  }
  return e.oDlg->zeichenflaeche()->findChild<QPushButton*>(QString::fromLatin1(name));
}

int sende_rechnung(const std::string& adresse, const std::string& betreff, const fs::path& anhang) {
  return plat::process::starte_host_mit_antwort(
      {"xdg-email", "--subject", betreff, "--attach", anhang.string(), adresse},
      std::chrono::milliseconds(5000), true);
}

void baue_eingangsknoepfe(Eingabefenster& e, const Rechnungssatz& satz) {
  QWidget* fenster = e.oDlg.get();
  QPushButton* oeffnen = knopf(e, "Eingangsrechnung &anzeigen…", 470, "eingang_anzeigen");
  QPushButton* lesbar = knopf(e, "&Lesbare PDF", 430, "lesbare_pdf");
  QPushButton* hybrid = knopf(e, "&Hybrid-PDF", 400, "hybrid_pdf");
  QPushButton* mail = knopf(e, "Per E-&Mail senden", 370, "per_mail");
  auto* strg_o = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), fenster);
  new Ablage(fenster);

  auto oeffne = [fenster] {
    std::optional<fs::path> datei;
    if (dateiwahl()) {
      datei = dateiwahl()(fenster);
    } else {
      const QString name = QFileDialog::getOpenFileName(
          fenster, QStringLiteral("Eingangsrechnung anzeigen"), QString(),
          QStringLiteral("E-Rechnungen (*.xml *.pdf *.XML *.PDF);;Alle Dateien (*)"));
      if (!name.isEmpty()) datei = fs::path(name.toStdString());
    }
    if (datei) zeige_eingang(*datei, fenster);
  };
  QObject::connect(oeffnen, &QPushButton::clicked, fenster, oeffne);
  QObject::connect(strg_o, &QShortcut::activated, fenster, oeffne);

  Eingabefenster* ep = &e;
  QObject::connect(lesbar, &QPushButton::clicked, fenster, [ep] {
    std::string pfad;
    if (!eigene_rechnung(*ep, pfad)) return;
    zeige_eingang(plat::files::host_pfad(pfad), ep->oDlg.get());
  });
  QObject::connect(hybrid, &QPushButton::clicked, fenster, [ep] {
    std::string nummer;
    std::optional<fs::path> pdf = schreibe_hybrid(*ep, nummer);
    if (!pdf) return;
    if (plat::Erfolg gezeigt = lesbar::zeige_pdf(*pdf); !gezeigt) {
      melde(gezeigt.meldung(), ep->oDlg.get());
    }
  });
  const Rechnungssatz* sp = &satz;  // Main's record outlives the window
  QObject::connect(mail, &QPushButton::clicked, fenster, [ep, sp] {
    // Only plain mail addresses go to the mail composer: a value of the
    // master data cannot add a recipient or an option to the mail.
    const std::string& an = (*sp)["Kunde_Mail"];
    if (!plat::process::ist_mailadresse(an)) {
      melde(cp850("Die Mail-Adresse des Käufers (Kunde_Mail in den Stammdaten) ist keine: ") + an +
                cp850(". Es wurde keine Mail erstellt."),
            ep->oDlg.get());
      return;
    }
    std::string nummer;
    std::optional<fs::path> pdf = schreibe_hybrid(*ep, nummer);
    if (!pdf) return;
    const std::string betreff = "Rechnung Nr. " + nummer;
    if (sende_rechnung(an, betreff, *pdf) != plat::process::kGestartet) {
      melde(cp850("Das E-Mail-Programm konnte nicht gestartet werden (xdg-email). Die Rechnung "
                  "liegt unter ") +
                lesbar::programmtext(pdf->string()) + ".",
            ep->oDlg.get());
    }
  });
}

}  // namespace einvoice
