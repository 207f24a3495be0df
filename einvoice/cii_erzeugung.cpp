/*
 * Writes one invoice as XML into its own folder below kBasisOrdner and builds the texts shown to
 * the user about it. cii_schreiben copies the entries into the record, derives the totals, builds
 * the document and checks the number and the folders. It then refuses an existing file or backs it
 * up through sichere and sicherungs_name, writes the file and runs the rule check. CII_Erzeugung
 * first calls it with Vorhandene::Ablehnen, asks the user after a refusal, and only then calls it
 * again with Vorhandene::Ersetzen; each outcome ends in one message box.
 */
#include "einvoice/cii_erzeugung.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "einvoice/cii_pruefung.h"
#include "einvoice/zahlwert.h"
#include "platform/ergebnis/ergebnis.h"
#include "platform/files/dateien.h"
#include "platform/files/dateizeit.h"
#include "platform/files/pfad.h"
#include "platform/files/verzeichnis.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace einvoice {
namespace {

using plat::text::cp850;

constexpr const char* kTitel = "XRechnung";

// The local date and time of a file's last change, formatted by strftime.
std::optional<std::string> dateizeit_text(std::string_view pfad, const char* format) {
  const std::optional<plat::files::Zeitpunkt> t = plat::files::aenderungszeit(pfad);
  if (!t) return std::nullopt;
  const std::time_t sekunden = std::chrono::system_clock::to_time_t(*t);
  std::tm ortszeit{};
  if (!::localtime_r(&sekunden, &ortszeit)) return std::nullopt;
  char puffer[64];
  if (std::strftime(puffer, sizeof puffer, format, &ortszeit) == 0) return std::nullopt;
  return std::string(puffer);
}

// Copies the invoice file to its backup name, keeping its time; the backup's
// Windows path, or the reason it could not be made.
plat::Ergebnis<std::string> sichere(const std::string& pfad) {
  // An empty name means the old file's time could not be read, so no backup is made and the old
  // invoice stays in place.
  const std::string ziel = sicherungs_name(pfad);
  if (ziel.empty()) {
    return plat::fehler(plat::FehlerArt::Unlesbar, cp850("Die bisherige Rechnung ") + pfad +
                                                       cp850(" kann nicht gelesen werden."));
  }
  // A failed copy returns its own error, so cii_schreiben leaves the old invoice unreplaced.
  if (plat::Erfolg f = plat::files::kopiere_datei(pfad, ziel); !f) return std::move(f).fehler();
  // The backup's time is a help for the clerk; its content is kept either way.
  if (auto t = plat::files::aenderungszeit(pfad)) (void)plat::files::setze_aenderungszeit(ziel, *t);
  return ziel;
}

}  // namespace

std::string sicherungs_name(std::string_view pfad) {
  // The stamp has the form yyyymmdd-hhmmss and comes from the file's last change, not from the
  // current time.
  const std::optional<std::string> zeit = dateizeit_text(pfad, "%Y%m%d-%H%M%S");
  if (!zeit) return "";
  std::string stamm(pfad);
  // The .xml ending is matched case-folded and dropped, so R17_zug.XML becomes
  // R17_zug_<stamp>.xml; any other ending stays in the name.
  if (stamm.size() >= 4 && plat::files::name_gefaltet(stamm.substr(stamm.size() - 4)) == ".xml") {
    stamm.resize(stamm.size() - 4);
  }
  stamm += "_" + *zeit;
  std::string name = stamm + ".xml";
  // Counting starts at 2, and a folder of that name also counts as taken, so the first free name
  // of stem.xml, stem_2.xml, stem_3.xml and so on is returned.
  for (int n = 2; plat::files::datei_existiert(name) || plat::files::ordner_existiert(name); ++n) {
    name = stamm + "_" + std::to_string(n) + ".xml";
  }
  return name;
}

std::string vorhanden_text(const CiiErgebnis& e) {
  const std::optional<std::string> wann = dateizeit_text(e.pfad, "am %d.%m.%Y um %H:%M Uhr ");
  return cp850("Die Rechnung Nr. ") + e.nummer + cp850(" wurde bereits ") + wann.value_or("") +
         cp850("geschrieben:\n") + e.pfad;
}

std::string rechnungs_ordner(std::string_view nummer) {
  // For number 17, the folder is kBasisOrdner\R17, with the invoice R17_zug.xml and the
  // description R17.txt inside it.
  return std::string(kBasisOrdner) + "\\R" + std::string(nummer);
}
std::string rechnungs_datei(std::string_view nummer) {
  return rechnungs_ordner(nummer) + "\\R" + std::string(nummer) + "_zug.xml";
}
std::string beschreibungs_datei(std::string_view nummer) {
  return rechnungs_ordner(nummer) + "\\R" + std::string(nummer) + ".txt";
}

std::string nummer_fehler(std::string_view nummer) {
  const std::string kopf =
      plat::text::cp850("Die Rechnungsnummer \"") + std::string(nummer) + "\" ";
  // Characters are checked in order, and the first control character or reserved character decides
  // the message. The ".." test runs only when every character passes.
  for (char c : nummer) {
    if (static_cast<unsigned char>(c) < 0x20) {
      return kopf + plat::text::cp850("enthält ein Steuerzeichen. Es wurde nichts geschrieben.");
    }
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      return kopf + plat::text::cp850("enthält das Zeichen ") + c +
             plat::text::cp850(
                 ", das in einem Ordner- oder Dateinamen nicht stehen darf "
                 "(\\ / : * ? \" < > |). Es wurde nichts geschrieben.");
    }
  }
  if (nummer.find("..") != std::string_view::npos) {
    return kopf + plat::text::cp850(
                      "enthält \"..\" und würde damit auf einen anderen Ordner verweisen. "
                      "Es wurde nichts geschrieben.");
  }
  return "";
}

CiiErgebnis cii_schreiben(const std::vector<std::string>& aEC, Rechnungssatz& satz,
                          Vorhandene vorhandene) {
  for (int k = 1; k <= kEingabeAnzahl; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // Entries beyond the end of aEC count as empty. The record fields are overwritten before any
    // check, so they hold the new entries even when nothing is written.
    satz[eingabe_feld(k)] = std::string(ohne_endblanks(i < aEC.size() ? aEC[i] : std::string()));
  }
  CiiErgebnis e;
  e.abgeleitet = berechne_abgeleitete(satz);
  // The document is built before the number is checked, so a refused or failed result still
  // carries it and its totals.
  e.dokument = cii_dokument(satz, e.abgeleitet);

  const std::string& nummer = satz["Rech_Nummer"];
  e.nummer = nummer;
  e.pfad = rechnungs_datei(nummer);
  e.fehler = nummer_fehler(nummer);
  if (!e.fehler.empty()) return e;

  if (!plat::files::ordner_existiert(kBasisOrdner)) {
    e.fehler = plat::text::cp850("Der Rechnungsordner ") + std::string(kBasisOrdner) +
               plat::text::cp850(" ist nicht vorhanden. Die Rechnung wurde nicht geschrieben.");
    return e;
  }
  const std::string ordner = rechnungs_ordner(nummer);
  if (plat::Erfolg f = plat::files::erstelle_ordner(ordner, false); !f) {
    e.fehler = f.meldung() + plat::text::cp850(" Die Rechnung wurde nicht geschrieben.");
    return e;
  }
  // The same invoice written again replaces nothing that would be lost.
  if (plat::files::datei_existiert(e.pfad) && plat::files::lies_datei(e.pfad) != e.dokument) {
    if (vorhandene == Vorhandene::Ablehnen) {
      e.vorhanden = true;
      e.fehler = vorhanden_text(e) + cp850("\nEs wurde nichts geschrieben.");
      return e;
    }
    plat::Ergebnis<std::string> sicherung = sichere(e.pfad);
    if (!sicherung) {
      e.fehler = sicherung.meldung() + cp850(" Die Rechnung wurde nicht ersetzt.");
      return e;
    }
    e.sicherung = *sicherung;
  }
  // The write's own message is reported as it is, without the sentence added for the other
  // failures.
  if (plat::Erfolg f = plat::files::schreibe_datei_atomar(e.pfad, e.dokument); !f) {
    e.fehler = f.meldung();
    return e;
  }
  e.geschrieben = true;
  // The rule check runs only on a written invoice. The problems it finds do not undo the write;
  // they only change the message.
  e.probleme = pruefe_rechnung(satz, e.abgeleitet);
  return e;
}

namespace {

std::string sicherungs_satz(const CiiErgebnis& e) {
  if (e.sicherung.empty()) return "";
  return cp850("\n\nDie bisherige Rechnung ist aufbewahrt als:\n") + e.sicherung;
}

}  // namespace

std::string geschrieben_meldung(const CiiErgebnis& e) {
  return cp850("Die Rechnung Nr. ") + e.nummer + cp850(" wurde geschrieben:\n") + e.pfad +
         sicherungs_satz(e);
}

std::string probleme_meldung(const CiiErgebnis& e) {
  std::string text =
      plat::text::cp850("Die Rechnung wurde geschrieben:\n") + e.pfad +
      plat::text::cp850(
          "\n\nSie erfüllt aber die XRechnung-Regeln nicht. Bitte korrigieren und neu "
          "schreiben:\n");
  for (const std::string& p : e.probleme) text += "\n- " + p;
  return text + sicherungs_satz(e);
}

std::string CII_Erzeugung(const std::vector<std::string>& aEC, Rechnungssatz& satz) {
  // This first run never replaces an existing invoice; a refusal only sets e.vorhanden.
  CiiErgebnis e = cii_schreiben(aEC, satz, Vorhandene::Ablehnen);
  auto& benutzer = plat::ui::benutzer();
  if (e.vorhanden) {
    const std::string frage =
        vorhanden_text(e) +
        cp850(
            "\n\nSoll sie durch die neue Rechnung ersetzt werden? Die bisherige Datei bleibt "
            "mit Datum und Uhrzeit im Namen daneben erhalten.");
    if (!benutzer.frage(frage, kTitel)) return "";
    // The second run fills the record and builds the document again from the same entries, this
    // time backing up and replacing the old file.
    e = cii_schreiben(aEC, satz, Vorhandene::Ersetzen);
  }
  if (!e.geschrieben) {
    benutzer.meldung(e.fehler, kTitel);
    return "";
  }
  benutzer.meldung(e.probleme.empty() ? geschrieben_meldung(e) : probleme_meldung(e), kTitel);
  return e.pfad;
}

}  // namespace einvoice
