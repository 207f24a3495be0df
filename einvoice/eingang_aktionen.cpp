#include "einvoice/eingang_aktionen.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

#include "einvoice/cii_erzeugung.h"
#include "einvoice/lesbar/anhaenge.h"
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

Dateiwahl& ordnerwahl() {
  static Dateiwahl wahl;
  return wahl;
}

constexpr const char* kAnhaenge = "anhaenge_speichern";

void melde(const std::string& text, QWidget* besitzer) {
  plat::ui::benutzer().meldung(text, kTitel, besitzer);
}

// The file's name and the first line of its check's verdict, for the status line.
QString status_text(const fs::path& datei, const std::vector<std::string>& vermerk) {
  const std::string urteil =
      vermerk.empty() ? "nicht nach XRechnung 3.0 geprüft (kein Regelordner eingerichtet)"
                      : vermerk.front();
  return QString::fromStdString(datei.filename().string() + " – " + urteil);
}

// Shows the readable PDF of `datei`; the status line names the file and the
// verdict (the whole verdict in its tool tip), or is emptied when the file
// could not be read, so that no earlier verdict stands beside it. "Anhänge
// speichern…" takes the attachments of the invoice the status line names.
void zeige_eingang(const fs::path& datei, TzDialog& fenster) {
  std::vector<std::string> vermerk;
  plat::Ergebnis<fs::path> pdf = lesbar::zeige_rechnung(datei, &vermerk);
  QStatusBar* status = fenster.statuszeile();
  auto* anhaenge = fenster.findChild<QAction*>(QString::fromLatin1(kAnhaenge));
  const bool gelesen = pdf || pdf.art() != plat::FehlerArt::Unlesbar;
  if (gelesen) {
    status->showMessage(status_text(datei, vermerk));
    QStringList zeilen;
    for (const std::string& z : vermerk) zeilen << QString::fromStdString(z);
    status->setToolTip(zeilen.join(QLatin1Char('\n')));
  } else {
    status->clearMessage();
    status->setToolTip(QString());
  }
  if (anhaenge) {
    anhaenge->setData(gelesen ? QString::fromStdString(datei.string()) : QString());
    anhaenge->setEnabled(gelesen);
  }
  if (!pdf) melde(pdf.meldung(), &fenster);
}

// What became of the attachments, for a message (program text).
std::string anhang_bericht(const fs::path& datei, const fs::path& ordner,
                           const lesbar::Anhangsicherung& a) {
  if (!a.fehler.empty()) return lesbar::programmtext(a.fehler);
  if (a.anhaenge.empty()) {
    return lesbar::programmtext("Die Rechnung " + datei.filename().string() +
                                " trägt keine Anlagen.");
  }
  std::string gespeichert, sonst;
  for (const lesbar::GesicherterAnhang& h : a.anhaenge) {
    if (!h.datei.empty()) gespeichert += "\n  " + h.datei.filename().string();
    if (!h.uri.empty()) sonst += "\nNicht abgerufen (liegt anderswo): " + h.uri;
    if (!h.fehler.empty()) sonst += "\n" + h.fehler;
  }
  const std::string kopf =
      gespeichert.empty() ? "Aus " + datei.filename().string() + " wurde keine Anlage gespeichert."
                          : "Die Anlagen aus " + datei.filename().string() +
                                " sind gespeichert in " + ordner.string() + ":" + gespeichert;
  return lesbar::programmtext(kopf + (sonst.empty() ? "" : "\n" + sonst));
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

// A command of the window: its name, its text with the mnemonic, the key the
// menu shows beside it, and where its button stands.
struct Befehl {
  const char* name;
  const char* text;
  const char* taste;
  int y;
};
constexpr Befehl kBefehle[] = {
    {"eingang_anzeigen", "Eingangsrechnung &anzeigen…", "Strg+O", 490},
    {kAnhaenge, "Anhänge &speichern…", "Alt+S", 460},
    {"lesbare_pdf", "&Lesbare PDF", "Alt+L", 420},
    {"hybrid_pdf", "&Hybrid-PDF", "Alt+H", 390},
    {"per_mail", "Per E-&Mail senden", "Alt+M", 360},
};

// The action of a command and its button, bound: the button triggers the
// action and follows its enabled state. The menu shows the key after a tab.
QAction* befehl(Eingabefenster& e, const Befehl& b) {
  const QString text = QString::fromUtf8(b.text);
  auto* a = new QAction(text + QLatin1Char('\t') + QString::fromUtf8(b.taste), e.oDlg.get());
  a->setObjectName(QString::fromUtf8(b.name));
  auto* k = new QPushButton(text, e.oDlg->zeichenflaeche());
  plat::gui::platziere(k, {10, b.y}, {180, 24});
  k->setObjectName(QString::fromUtf8(b.name));
  k->setFocusPolicy(Qt::ClickFocus);  // Tab runs through the entry fields only
  QObject::connect(k, &QPushButton::clicked, a, &QAction::trigger);
  QObject::connect(a, &QAction::enabledChanged, k, &QPushButton::setEnabled);
  return a;
}

// Takes files dropped onto the window.
class Ablage : public QObject {
 public:
  explicit Ablage(TzDialog* fenster) : QObject(fenster), fenster_(fenster) {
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
        zeige_eingang(*p, *fenster_);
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
  TzDialog* fenster_;
};

}  // namespace

void setze_dateiwahl(Dateiwahl wahl) { dateiwahl() = std::move(wahl); }

void setze_ordnerwahl(Dateiwahl wahl) { ordnerwahl() = std::move(wahl); }

QAction* aktion(const Eingabefenster& e, const char* name) {
  return e.oDlg->findChild<QAction*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
}

int sende_rechnung(const std::string& adresse, const std::string& betreff, const fs::path& anhang) {
  return plat::process::starte_host_mit_antwort(
      {"xdg-email", "--subject", betreff, "--attach", anhang.string(), adresse},
      std::chrono::milliseconds(5000), true);
}

void baue_eingangsknoepfe(Eingabefenster& e, const Rechnungssatz& satz) {
  TzDialog* fenster = e.oDlg.get();
  QAction* oeffnen = befehl(e, kBefehle[0]);
  QAction* anhaenge = befehl(e, kBefehle[1]);
  QAction* lesbar = befehl(e, kBefehle[2]);
  QAction* hybrid = befehl(e, kBefehle[3]);
  QAction* mail = befehl(e, kBefehle[4]);
  anhaenge->setEnabled(false);  // until an invoice is shown
  // Ctrl+O works in the whole window, also while the menu bar is closed.
  oeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  fenster->addAction(oeffnen);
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
    if (datei) zeige_eingang(*datei, *fenster);
  };
  QObject::connect(oeffnen, &QAction::triggered, fenster, oeffne);

  QObject::connect(anhaenge, &QAction::triggered, fenster, [fenster, anhaenge] {
    const fs::path datei(anhaenge->data().toString().toStdString());
    if (datei.empty()) return;
    std::optional<fs::path> ordner;
    if (ordnerwahl()) {
      ordner = ordnerwahl()(fenster);
    } else {
      const QString name =
          QFileDialog::getExistingDirectory(fenster, QString::fromUtf8("Anhänge speichern in"),
                                            QString::fromStdString(datei.parent_path().string()));
      if (!name.isEmpty()) ordner = fs::path(name.toStdString());
    }
    if (!ordner) return;
    melde(anhang_bericht(datei, *ordner, lesbar::speichere_anhaenge(datei, *ordner)), fenster);
  });

  Eingabefenster* ep = &e;
  QObject::connect(lesbar, &QAction::triggered, fenster, [ep] {
    std::string pfad;
    if (!eigene_rechnung(*ep, pfad)) return;
    zeige_eingang(plat::files::host_pfad(pfad), *ep->oDlg);
  });
  QObject::connect(hybrid, &QAction::triggered, fenster, [ep] {
    std::string nummer;
    std::optional<fs::path> pdf = schreibe_hybrid(*ep, nummer);
    if (!pdf) return;
    if (plat::Erfolg gezeigt = lesbar::zeige_pdf(*pdf); !gezeigt) {
      melde(gezeigt.meldung(), ep->oDlg.get());
    }
  });
  const Rechnungssatz* sp = &satz;  // Main's record outlives the window
  QObject::connect(mail, &QAction::triggered, fenster, [ep, sp] {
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
