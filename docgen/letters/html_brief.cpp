// HTML_Brief_1: writing the letter, converting or opening it, noting it.
#include "docgen/letters/html_brief.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "docgen/forms/office_aufrufe.h"
#include "docgen/forms/pdf_warten.h"
#include "docgen/letters/notiz.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/files/belegt.h"
#include "platform/files/datei_url.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/text/codepage.h"
#include "platform/text/zahl.h"
#include "platform/ui/benutzer.h"

namespace docgen {
namespace {

using plat::rt::Value;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kBriefHtml = "c:\\dera\\HTML_Brief.html";
constexpr const char* kBriefPdf = "c:\\dera\\HTML_Brief.pdf";
// The same files as the conversion names them.
constexpr const char* kQuelle = "C:\\DERA\\HTML_Brief.html";
constexpr const char* kZiel = "C:\\DERA\\HTML_Brief.pdf";
constexpr const char* kZielOrdner = "C:\\DERA";

constexpr std::size_t kHoechstLesen = 20000;   // bytes of a letter read from a file
constexpr std::size_t kMindestLaenge = 10000;  // the letter file is padded to this

void meldung(const std::string& text) { plat::ui::benutzer().meldung(text); }

std::string text_variable(const char* name) {
  const Value* v = plat::rt::finde_variable(name);
  return v && v->ist_text() ? v->text() : std::string();
}

bool enthaelt(const std::string& text, const std::string& was) {
  return text.find(was) != std::string::npos;
}

std::string alle_ersetzt(const std::string& text, const std::string& was,
                         const std::string& durch) {
  std::string r;
  std::size_t von = 0;
  for (std::size_t p; (p = text.find(was, von)) != std::string::npos; von = p + was.size())
    r.append(text, von, p - von).append(durch);
  return r.append(text, von, std::string::npos);
}

// The letter text from a file: up to 20000 bytes, up to the first zero byte,
// blanks removed at both ends; "" when the file cannot be read.
std::string text_aus_datei(const std::string& datei) {
  const int fd = ::open(plat::files::host_pfad(datei).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string puffer(kHoechstLesen, '\0');
  std::size_t gelesen = 0;
  while (gelesen < puffer.size()) {
    const ssize_t n = ::read(fd, puffer.data() + gelesen, puffer.size() - gelesen);
    if (n <= 0) break;
    gelesen += static_cast<std::size_t>(n);
  }
  ::close(fd);
  puffer.resize(std::min(gelesen, puffer.find('\0')));
  return std::string(alltrim(puffer));
}

// The fixed letterhead "WRQ_GhAusz.png" takes only the order number and the
// deceased's name, at fixed places.
std::string kopfbogen_text() {
  const auto nr = feldwert(1, "auftrnr");
  const double auftrnr = nr && nr->ist_zahl() ? nr->zahl() : 0;
  const auto rechts = [](const char* feld) {
    const auto v = feldwert(1, feld);
    return v && v->ist_text() ? std::string(rtrim(v->text())) : std::string();
  };
  std::string t = std::string(kCrLf) + kCrLf + std::string(65, ' ') +
                  "Auftrag: " + plat::text::str(auftrnr, 6, 0);
  for (int i = 0; i < 6; ++i) t += kCrLf;
  return t + std::string(35, ' ') + rechts("vorname") + " " + rechts("name") + kCrLf;
}

// Writes the letter over the former file in place: the document, then blanks
// up to the former length and at least 10000 bytes, so nothing of a longer
// former letter remains. An error text (code page 850) when it fails.
std::string schreibe_an_ort(const std::string& inhalt) {
  const std::string pfad = plat::files::host_pfad(kBriefHtml).string();
  const std::string fehler =
      std::string("Die Datei ") + kBriefHtml + " konnte nicht geschrieben werden." + kCrLf;
  if (!plat::files::datei_existiert(kBriefHtml)) {
    const int neu = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (neu < 0) return fehler + "Gibt es den Ordner " + kZielOrdner + "?";
    ::close(neu);
    plat::process::uhr().schlafe(100);
  }
  const int fd = ::open(pfad.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return fehler;
  struct stat st {};
  const std::size_t vorher = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::string alles = inhalt;
  alles.resize(std::max({inhalt.size(), vorher, kMindestLaenge}), ' ');
  std::size_t geschrieben = 0;
  while (geschrieben < alles.size()) {
    const ssize_t n = ::pwrite(fd, alles.data() + geschrieben, alles.size() - geschrieben,
                               static_cast<off_t>(geschrieben));
    if (n <= 0) break;
    geschrieben += static_cast<std::size_t>(n);
  }
  const bool vollstaendig = geschrieben == alles.size();
  const bool geschlossen = ::close(fd) == 0;
  return vollstaendig && geschlossen ? std::string() : fehler;
}

// Converts the letter to PDF, waits for it and shows it.
void als_pdf() {
  if (!plat::files::datei_existiert(office::kWriter)) {
    meldung("LibreOffice ist nicht ordentlich installiert");
    return;
  }
  const auto start = plat::process::uhr().jetzt();
  if (office::starte(office::kWriter, office::pdf_einfach(kZielOrdner, kQuelle), true) != 0) return;
  if (!warte_auf_neue_datei(kZiel, start, kPdfWartezeit)) {
    meldung("Achtung: Die PDF-DAtei ist vermutlich von einem fr\x81heren Fall!");
    return;
  }
  for (std::string_view leser : {office::kReaderDC, office::kAcrobatDC}) {
    if (plat::files::datei_existiert(leser)) {
      office::starte(leser, office::pdf_zeigen_n(kZiel), true);
      return;
    }
  }
  meldung("Der Adobe Reader DC ist nicht ordentlich installiert!");
}

}  // namespace

bool HTML_Brief_1(std::optional<std::string> cFile, std::optional<std::string> cFormular,
                  std::optional<std::string> cFont, std::optional<std::string> cFSize,
                  std::optional<std::string> cFormSeite, std::optional<std::string> cZeileCM,
                  std::optional<std::string> cNotiz_Bez) {
  const std::string datei = cFile.value_or("");
  std::string formular = cFormular.value_or("");
  BriefSeite seite;
  seite.schrift = cFont.value_or("\"Times New Roman\", serif");
  seite.groesse = cFSize.value_or("18pt");
  seite.raender = cFormSeite.value_or("1cm 1cm 1cm 2cm");
  const double zeile = val(cZeileCM.value_or("0.14"));
  const double schrift_mm = val(seite.groesse) * 0.352778;
  double zeile_mm = zeile < 0.2 ? schrift_mm * zeile * 10 : zeile * 10;

  if (!enthaelt(gross850(formular), "DERA")) formular = text_variable("cDatver") + formular;

  if (plat::files::in_benutzung(kBriefHtml)) {
    meldung(std::string("Es ist bereits ein HTML_Brief.html offen!") + kCrLf +
            "Bitte OfficeWriter schlie\xE1"
            "en, dann nochmal versuchen!");
    return false;
  }
  if (plat::files::in_benutzung(kBriefPdf)) {
    meldung(std::string("Es ist bereits ein HTML_Brief.PDF offen!") + kCrLf +
            "Bitte AdobeReader schlie\xE1"
            "en, dann nochmal versuchen!");
    return false;
  }

  if (datei.size() > 50) {
    seite.text = datei;
    seite.titel = "HTML_Brief";
  } else {
    seite.text = text_aus_datei(datei);
    seite.titel = datei;
  }
  if (enthaelt(formular, "WRQ_GhAusz.png")) {
    seite.schrift = "Times New Roman";
    seite.groesse = "14pt";
    seite.raender = "0cm 0cm 0cm 0cm";
    zeile_mm = 4.9;
    seite.text = kopfbogen_text();
  }
  if (datei == "c:\\dera\\dHTML.abr" || datei == "c:\\dera\\dHTML.mahn")
    seite.text = alle_ersetzt(seite.text, std::string(kCrLf) + "     ", kCrLf);

  seite.zeilenhoehe = plat::text::zahl_ohne_breite(zeile_mm / 10, 2);
  seite.kurz = enthaelt(datei, "Temp");
  const std::string gross = gross850(formular);
  seite.png = gross.size() >= 4 && gross.compare(gross.size() - 4, 4, ".PNG") == 0;
  // The word processor on this system reads the image from its host address.
  seite.bild = seite.png ? plat::files::datei_url(formular) : formular;

  const std::string dokument = brief_dokument(seite);
  std::string html;
  try {
    html = plat::text::cp850_to_cp1252(dokument);
  } catch (const plat::text::ConversionError& e) {
    const std::size_t p = e.position();
    meldung("Der Brief enth\x84lt das Zeichen \"" + dokument.substr(p, 1) +
            "\", das es in Windows-1252 nicht gibt (Stelle " + std::to_string(p + 1) + ")." +
            kCrLf + "Der Brief wurde nicht geschrieben.");
    return false;
  }
  if (const std::string fehler = schreibe_an_ort(html); !fehler.empty()) {
    meldung(fehler);
    return false;
  }

  if (plat::ui::benutzer().gedrueckt(plat::ui::Taste::Ctrl) || enthaelt(dokument, "<INPUT")) {
    als_pdf();
  } else if (office::starte(office::kWriter, kBriefHtml, true) != 0) {
    meldung("LibreOffice ist nicht ordentlich installiert");
  }

  notiz_eintragen(cNotiz_Bez.value_or(""));
  return true;
}

}  // namespace docgen
