#include "einvoice/lesbar/anhaenge.h"

#include <iostream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <system_error>

#include "einvoice/lesbar/befehlszeile.h"
#include "einvoice/lesbar/xmp.h"
#include "einvoice/lesen/rechnung_lesen.h"
#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/text/codepage.h"

namespace einvoice::lesbar {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLaengsterName = 120;

// Cuts UTF-8 text to at most `n` bytes without splitting a character.
std::string gekuerzt(std::string s, std::size_t n) {
  if (s.size() <= n) return s;
  std::size_t i = n;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.resize(i);
  return s;
}

// "name.ext" -> "name (k).ext"
std::string mit_nummer(const std::string& name, int k) {
  const std::size_t punkt = name.rfind('.');
  const std::string zusatz = " (" + std::to_string(k) + ")";
  if (punkt == std::string::npos || punkt == 0) return name + zusatz;
  return name.substr(0, punkt) + zusatz + name.substr(punkt);
}

}  // namespace

std::string sicherer_name(std::string_view name) {
  const std::size_t trenner = name.find_last_of("/\\");
  if (trenner != std::string_view::npos) name.remove_prefix(trenner + 1);
  std::string r;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) continue;
    r += std::string_view(":*?\"<>|").find(c) != std::string_view::npos ? '_' : c;
  }
  const std::size_t anfang = r.find_first_not_of(". ");
  r = anfang == std::string::npos ? std::string() : r.substr(anfang);
  while (!r.empty() && (r.back() == ' ' || r.back() == '.')) r.pop_back();
  if (r.size() > kLaengsterName) {
    const std::size_t punkt = r.rfind('.');
    const std::string endung =
        punkt != std::string::npos && r.size() - punkt <= 10 ? r.substr(punkt) : std::string();
    r = gekuerzt(r.substr(0, r.size() - endung.size()), kLaengsterName - endung.size()) + endung;
  }
  return r;
}

std::vector<std::string> anhang_namen(const lesen::Rechnung& r) {
  std::set<std::string> vergeben = {"factur-x.xml", "xrechnung.xml", "zugferd-invoice.xml"};
  std::vector<std::string> namen;
  for (std::size_t i = 0; i < r.anhaenge.size(); ++i) {
    const lesen::Anhang& h = r.anhaenge[i];
    if (h.inhalt.empty()) {
      namen.emplace_back();
      continue;
    }
    std::string name = sicherer_name(h.dateiname);
    if (name.empty()) name = sicherer_name(h.kennung);
    if (name.empty()) name = "Anlage " + std::to_string(i + 1);
    std::string frei = name;
    for (int k = 2; vergeben.count(plat::files::name_gefaltet(frei)) > 0; ++k) {
      frei = mit_nummer(name, k);
    }
    vergeben.insert(plat::files::name_gefaltet(frei));
    namen.push_back(std::move(frei));
  }
  return namen;
}

void bette_anhaenge_ein(QPDF& q, const lesen::Rechnung& r, std::time_t zeit) {
  const std::vector<std::string> namen = anhang_namen(r);
  QPDFObjectHandle katalog = q.getRoot();
  QPDFObjectHandle af = katalog.getKey("/AF");
  if (!af.isArray()) af = QPDFObjectHandle::newArray();
  QPDFEmbeddedFileDocumentHelper dateien(q);
  for (std::size_t i = 0; i < namen.size(); ++i) {
    if (namen[i].empty()) continue;
    const lesen::Anhang& h = r.anhaenge[i];
    auto strom = QPDFEFStreamObjectHelper::createEFStream(q, h.inhalt);
    if (!h.mime.empty()) strom.setSubtype(h.mime);
    strom.setModDate(pdf_zeit(zeit));
    auto eintrag = QPDFFileSpecObjectHelper::createFileSpec(q, namen[i], strom);
    eintrag.setDescription(h.beschreibung.empty() ? "Anlage der Rechnung" : h.beschreibung);
    eintrag.getObjectHandle().replaceKey("/AFRelationship",
                                         QPDFObjectHandle::newName("/Supplement"));
    dateien.replaceEmbeddedFile(namen[i], eintrag);
    af.appendItem(eintrag.getObjectHandle());
  }
  if (af.getArrayNItems() > 0) katalog.replaceKey("/AF", af);
}

std::string mit_anhaengen(const std::string& pdf, const lesen::Rechnung& r) {
  bool etwas = false;
  for (const lesen::Anhang& h : r.anhaenge) etwas = etwas || !h.inhalt.empty();
  if (!etwas) return pdf;
  QPDF q;
  q.setSuppressWarnings(true);
  q.processMemoryFile("lesbar.pdf", pdf.data(), pdf.size());
  bette_anhaenge_ein(q, r, std::time(nullptr));
  QPDFWriter w(q);
  w.setOutputMemory();
  w.write();
  std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
  return {reinterpret_cast<const char*>(b->getBuffer()), b->getSize()};
}

Anhangsicherung speichere_anhaenge(const fs::path& datei, const fs::path& ordner) {
  Anhangsicherung a;
  const lesen::Gelesen g = lesen::lies_rechnung_datei(datei);
  if (!g.rechnung) {
    a.fehler = g.fehler;
    return a;
  }
  std::error_code ec;
  if (!fs::is_directory(ordner, ec)) {
    a.fehler = "Der Ordner \xE2\x80\x9E" + ordner.string() + "\xE2\x80\x9C ist nicht vorhanden.";
    return a;
  }
  const lesen::Rechnung& r = *g.rechnung;
  const std::vector<std::string> namen = anhang_namen(r);
  for (std::size_t i = 0; i < r.anhaenge.size(); ++i) {
    const lesen::Anhang& h = r.anhaenge[i];
    GesicherterAnhang& s = a.anhaenge.emplace_back();
    s.uri = h.uri;
    if (h.eingebettet && h.inhalt.empty()) {
      s.fehler = "Die Anlage \xE2\x80\x9E" + (h.dateiname.empty() ? h.kennung : h.dateiname) +
                 "\xE2\x80\x9C wurde nicht übernommen (" + h.nicht_gelesen + ").";
    }
    if (namen[i].empty()) continue;
    // The safe name has no separator: the file stays in the folder.
    const fs::path ziel = freier_name(ordner / fs::path(namen[i]));
    if (plat::Erfolg f = plat::files::schreibe_host_datei_atomar(ziel, h.inhalt); !f) {
      s.fehler = plat::text::convert_lossy(f.meldung(), plat::text::CodePage::Cp850,
                                           plat::text::CodePage::Utf8);
      s.nicht_geschrieben = true;
      continue;
    }
    s.datei = ziel;
  }
  return a;
}

int anhaenge_befehl(const fs::path& datei, const fs::path& ordner) {
  const Anhangsicherung a = speichere_anhaenge(datei, ordner);
  if (!a.fehler.empty()) {
    std::cerr << "xrechnung: " << a.fehler << "\n";
    return 2;
  }
  int status = 0;
  for (const GesicherterAnhang& s : a.anhaenge) {
    if (!s.uri.empty()) std::cout << "extern (nicht abgerufen): " << s.uri << "\n";
    if (!s.fehler.empty()) std::cerr << "xrechnung: " << s.fehler << "\n";
    if (s.nicht_geschrieben) status = 2;
    if (!s.datei.empty()) std::cout << s.datei.string() << "\n";
  }
  if (a.anhaenge.empty()) std::cerr << "xrechnung: Die Rechnung trägt keine Anlagen.\n";
  std::cout << std::flush;
  return status;
}

}  // namespace einvoice::lesbar
