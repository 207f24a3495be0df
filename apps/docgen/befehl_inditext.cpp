// inditext FOLDER [--variante 01]: the individual-text driver for the case,
// as the office application calls it: Inditext_1 (or Inditext_01) on the
// document folder FOLDER ("F\"). The list window, the questions and the
// modifier keys are those of the run (a display, or --choose, --answer and
// --keys). Afterwards the documents the run wrote or rewrote are printed, one
// host path a line: the files of the chosen form's folder in the case folder,
// the letter under C:\DERA and the page images made in the document folder.
// A document that an earlier run's conversion still finishes meanwhile in
// another form's folder is not this run's.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

#include "apps/docgen/befehle.h"
#include "docgen/drivers/inditext.h"
#include "docgen/forms/form_werte.h"
#include "docgen/placeholders/texthilfen.h"
#include "platform/expr/fehler.h"
#include "platform/files/pfad.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/codepage.h"

namespace docgen::lauf {
namespace {

namespace fs = std::filesystem;
using Stand = std::map<fs::path, fs::file_time_type>;

// The office suite's lock and temporary files of a conversion still at work
// are no documents.
bool ist_dokument(const fs::path& pfad) {
  const std::string name = pfad.filename().string();
  return !name.empty() && name[0] != '.' && pfad.extension() != ".tmp";
}

void merke(Stand& stand, const fs::path& pfad) {
  std::error_code ec;
  if (fs::is_regular_file(pfad, ec)) {
    stand[pfad] = fs::last_write_time(pfad, ec);
    return;
  }
  if (!fs::is_directory(pfad, ec)) return;
  for (auto it = fs::recursive_directory_iterator(pfad, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && ist_dokument(it->path()))
      stand[it->path()] = it->last_write_time(ec);
}

// The case folder of the case work area 1 stands on ("" without one).
std::string fallordner() {
  std::string fall;
  if (plat::tables::Tabelle* t = docgen::tabelle_von(std::string_view("1"))) {
    if (const int pos = t->feld_pos("auftrnr"); pos > 0 && !t->eof())
      fall = forms::fallnummer_text(t->lese(pos).zahl());
  }
  if (fall.empty()) return {};
  return plat::rt::variablen_text("cDatver") + "Scans\\Dokumente\\" + fall;
}

// The places where a run writes documents.
Stand dokumente(const std::string& cFAV) {
  const std::string cDatver = plat::rt::variablen_text("cDatver");
  Stand stand;
  if (const std::string fall = fallordner(); !fall.empty())
    merke(stand, plat::files::host_pfad(fall));
  merke(stand, plat::files::host_pfad(cDatver + cFAV));
  merke(stand, plat::files::host_pfad("C:\\DERA\\HTML_Brief.html"));
  merke(stand, plat::files::host_pfad("C:\\DERA\\HTML_Brief.pdf"));
  return stand;
}

}  // namespace

int inditext_befehl(const std::vector<std::string>& argumente) {
  const std::string& cFAV = argumente.at(0);
  bool variante_01 = false;
  for (std::size_t i = 1; i < argumente.size(); i += 2) {
    const bool hat_wert = i + 1 < argumente.size();
    if (argumente[i] == "--variante" && hat_wert &&
        (argumente[i + 1] == "01" || argumente[i + 1] == "1")) {
      variante_01 = argumente[i + 1] == "01";
    } else {
      std::cerr << "docgen: inditext kennt nur --variante 01 oder --variante 1\n";
      return kAufrufFehler;
    }
  }
  if (cFAV.size() < 2 || (cFAV.back() != '\\' && cFAV.back() != '/')) {
    std::cerr << "docgen: inditext erwartet den Dokumentordner mit Trenner, etwa 'F\\'\n";
    return kAufrufFehler;
  }

  const Stand vorher = dokumente(cFAV);
  bool ergebnis = false;
  try {
    const plat::rt::Value ordner(cFAV);
    ergebnis = variante_01 ? Inditext_01(nullptr, ordner) : Inditext_1(nullptr, ordner);
  } catch (const plat::expr::AuswertungAbbruch&) {
    return kAusdruckFehler;  // shown and logged already
  }
  // In the case folder, only the folder of the form chosen (named for its
  // template, "Grabantrag" for "Grabantrag.txt,...") holds this run's documents.
  const std::string fall = fallordner();
  const fs::path fall_host = fall.empty() ? fs::path() : plat::files::host_pfad(fall);
  std::string form(alltrim(plat::rt::variablen_text("cFormName")));
  form = form.substr(0, form.find(','));
  form =
      form.substr(form.find_last_of("\\/") == std::string::npos ? 0 : form.find_last_of("\\/") + 1);
  form = form.substr(0, form.rfind('.'));
  const std::string form_ordner = plat::files::name_gefaltet(
      plat::text::convert_lossy(form, plat::text::CodePage::Cp850, plat::text::CodePage::Utf8));
  const auto von_diesem_lauf = [&](const fs::path& pfad) {
    if (fall_host.empty()) return true;
    const fs::path rel = pfad.lexically_relative(fall_host);
    if (rel.empty() || *rel.begin() == "..") return true;  // not in the case folder
    return !form_ordner.empty() && plat::files::name_gefaltet(rel.begin()->string()) == form_ordner;
  };
  for (const auto& [pfad, zeit] : dokumente(cFAV)) {
    const auto alt = vorher.find(pfad);
    if ((alt == vorher.end() || alt->second != zeit) && von_diesem_lauf(pfad))
      std::cout << pfad.string() << "\n";
  }
  return ergebnis ? kErfolg : kKeinDokument;
}

}  // namespace docgen::lauf
