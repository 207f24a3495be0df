// ODT_Form_1: a copy of the office template in the case folder under a dated
// name, opened in Writer for filling in (or converted and shown with Ctrl),
// then the delivery. Lfn2Sfn, the short-path utility, lives here too.
#include <time.h>

#include "docgen/fall/geloescht.h"
#include "docgen/forms/form_gemeinsam.h"
#include "docgen/forms/form_werte.h"
#include "docgen/forms/formlauf.h"
#include "docgen/forms/formulare.h"
#include "docgen/forms/odt_felder.h"
#include "docgen/forms/vorhandene.h"
#include "docgen/forms/zustellung.h"
#include "docgen/office/aufrufe.h"
#include "platform/files/belegt.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/files/verzeichnis.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/gross_klein.h"
#include "platform/text/programmtext.h"
#include "platform/ui/benutzer.h"

namespace docgen {
namespace forms {
namespace {

using plat::rt::Value;

std::string uhrzeit_text(std::chrono::system_clock::time_point t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return b;
}

// Copies the template over `ziel`. A template that is missing (Fehlt) or a
// target that Writer holds open (Belegt) fails with a message naming the
// file: nothing later may work on a stale copy.
plat::Erfolg kopiere_vorlage(const std::string& quelle, const std::string& ziel) {
  if (!plat::files::datei_existiert(quelle))
    return plat::fehler(plat::FehlerArt::Fehlt, "Die Vorlage " + quelle + " ist nicht vorhanden!");
  if (plat::files::in_benutzung(ziel))
    return plat::fehler(plat::FehlerArt::Belegt, offen_text(ziel));
  return plat::files::kopiere_datei(quelle, ziel);
}

// The export table of the selected work area, which FExport() writes before
// the driver calls ODT_Form_1: the table of form controls whose form names none.
std::string standard_exporttabelle() {
  const plat::tables::Tabelle* t = plat::tables::tabelle(plat::tables::gewaehlt());
  return t ? "FEx_" + plat::text::gross850(t->alias()) : std::string("FEx_AUFTRAG");
}

// A fresh copy of the template, its fields filled with the case from the
// export tables. A copy that cannot be filled is not delivered. Fields the
// export lacks are said at once; the copy is made all the same.
plat::Erfolg neue_kopie(const std::string& quelle, const std::string& ziel) {
  if (plat::Erfolg kopiert = kopiere_vorlage(quelle, ziel); !kopiert) return kopiert;
  const plat::Ergebnis<OdtFuellung> f = fuelle_odt(ziel, standard_exporttabelle());
  if (!f) return f.fehler();
  if (const std::string m = meldung_unbekannte_felder(*f, quelle); !m.empty())
    plat::ui::benutzer().meldung(m);
  return {};
}

}  // namespace

bool odt_form(const layout::Dokumentparameter& p) {
  if (!plat::ui::gelungen(fall::nicht_geloescht())) return false;
  const std::string cDatver = datver();
  const std::string name = formname(p.cFile, ".ODT", true);
  DokumentNamen n = dokument_namen(cDatver, fallnummer(), name, heute_text(), ".odt");
  if (plat::files::verlaesst_ordner(p.cFile)) {
    plat::ui::benutzer().meldung(p.cFile +
                                 plat::text::cp850(" führt aus C:\\DERA und dem Datenordner "
                                                   "hinaus; es wurde nichts geschrieben."));
    return false;
  }
  const std::string dera = "C:\\DERA\\" + p.cFile;
  const std::string quelle = plat::files::datei_existiert(dera) ? dera : cDatver + p.cFile;

  plat::rt::Rahmen lauf;
  Dokumentvariablen namen = erzeuge_dokumentvariablen(lauf, n, "ODT", p.cMail_Betr);
  lauf.erzeuge("cFilequelle", Value(quelle));
  const plat::Ergebnis<std::string> body = mail_body(p.cFormular);
  if (!plat::ui::gelungen(body) || !plat::ui::gelungen(lege_fallordner_an(n.ordner))) return false;

  if (plat::files::datei_existiert(n.datei)) {
    const auto liste = plat::files::dateien(n.datei_ur);
    if (plat::files::in_benutzung(n.datei)) {
      melde_offen(n.datei);
      return false;
    }
    const bool spaeter =
        !liste.empty() && plat::process::uhrzeit() > uhrzeit_text(liste.front().geaendert);
    if (!spaeter || !frage_ueberschreiben()) return false;
    if (!plat::ui::gelungen(neue_kopie(quelle, n.datei))) return false;
  } else if (const auto datum = neuestes_datum(n)) {
    if (frage_nochmal(*datum)) {
      if (!plat::ui::gelungen(neue_kopie(quelle, n.datei))) return false;
    } else {
      // The older day's copy goes on as it is: it holds what the user filled
      // in, which a fresh copy of the template would wipe out.
      auf_tag_setzen(n, *datum);
      namen.setze(n);
      if (plat::files::in_benutzung(n.datei)) {
        melde_offen(n.datei);
        return false;
      }
    }
  } else {
    if (!plat::ui::gelungen(neue_kopie(quelle, n.datei))) return false;
  }

  if (!plat::ui::gelungen(pdf_frei(n.pdf))) return false;

  Sendung s = sendung(n, p, *body);
  s.ist_html = false;
  return stelle_zu(spalte_odt_form(), s);
}

}  // namespace forms

std::string Lfn2Sfn(const std::string& cLfn) {
  if (cLfn.empty()) return "";
  std::error_code ec;
  return std::filesystem::exists(plat::files::host_pfad(cLfn), ec) ? cLfn : std::string();
}

}  // namespace docgen
