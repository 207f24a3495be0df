/*
 * Builds the texts and yes/no questions about documents of a form and case that already exist, and
 * applies them for the HTML form and for the PDF. neuestes_datum takes a date from the existing
 * names, and vorhandene_html uses it either to keep today's names or to move the names to the
 * older day. Failures carry Belegt or Abgebrochen with the text to show.
 */
#include "docgen/forms/vorhandene.h"

#include "platform/files/belegt.h"
#include "platform/files/dateien.h"
#include "platform/files/verzeichnis.h"
#include "platform/text/datum.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace docgen::forms {

std::string offen_text(const std::string& datei) {
  return "Es ist bereits ein " + datei + " offen!\r\nBitte " + datei +
         plat::text::cp850(" im OfficeWriter schließen, dann nochmal versuchen!");
}

void melde_offen(const std::string& datei) { plat::ui::benutzer().meldung(offen_text(datei)); }

bool frage_ueberschreiben() {
  return plat::ui::benutzer().frage(plat::text::cp850("Soll sie überschrieben werden?"),
                                    "Diese Datei ist schon vorhanden mit Datum von heute!");
}

bool frage_nochmal(const std::string& datum) {
  return plat::ui::benutzer().frage("Soll sie heute nochmal erzeugt werden?",
                                    "Diese Datei ist schon vorhanden mit Datum vom " + datum + "!");
}

std::optional<std::string> neuestes_datum(const DokumentNamen& n) {
  // Returns the first matching entry that carries a valid date, so the choice follows the order in
  // which dateien lists the files.
  for (const auto& e : plat::files::dateien(n.datei_ur)) {
    const std::string datum = datum_aus_name(e.name);
    // A file that only resembles the pattern ("Antrag_001001_alt.html") is no
    // dated document; its name must not become part of a new one.
    const auto d = plat::text::Datum::aus_dtoc(datum);
    // Both the ten-character length and a parsed, non-empty date are needed; a name ending in
    // "_alt" gives neither.
    if (datum.size() == 10 && d && !d->leer()) return datum;
  }
  return std::nullopt;
}

plat::Erfolg vorhandene_html(DokumentNamen& n) {
  // Today's file: held open fails with Belegt, a No fails with Abgebrochen, and a Yes lets the
  // caller overwrite it.
  if (plat::files::datei_existiert(n.datei)) {
    if (plat::files::in_benutzung(n.datei))
      return plat::fehler(plat::FehlerArt::Belegt, offen_text(n.datei));
    if (!frage_ueberschreiben())
      return plat::fehler(plat::FehlerArt::Abgebrochen,
                          "Die Datei " + n.datei + " bleibt, wie sie ist.");
    return {};
  }
  // Without today's file, a Yes keeps today's names for a new file, and a No moves n to the older
  // day's names.
  if (const auto datum = neuestes_datum(n)) {
    if (!frage_nochmal(*datum)) {
      auf_tag_setzen(n, *datum);
      // The older day's file is written again: not while Writer holds it.
      if (plat::files::in_benutzung(n.datei))
        return plat::fehler(plat::FehlerArt::Belegt, offen_text(n.datei));
    }
  }
  return {};
}

plat::Erfolg pdf_frei(const std::string& pdf) {
  // A PDF that does not exist is not checked for use.
  if (plat::files::datei_existiert(pdf) && plat::files::in_benutzung(pdf)) {
    return plat::fehler(
        plat::FehlerArt::Belegt,
        "Es ist bereits eine Datei " + pdf +
            plat::text::cp850(" offen!\r\nBitte AdobeReader schließen, dann nochmal versuchen!"));
  }
  return {};
}

}  // namespace docgen::forms
