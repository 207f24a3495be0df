#include "einvoice/lesen/pdf_anhang.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFLogger.hh>
#include <set>
#include <stdexcept>
#include <utility>

namespace einvoice::lesen {
namespace {

// Collects a stream's decoded bytes and stops at a bound (a small compressed
// stream can decode to gigabytes).
class BegrenzteAblage : public Pipeline {
 public:
  BegrenzteAblage(std::string& ziel, std::size_t hoechstens)
      : Pipeline("begrenzt", nullptr), ziel_(ziel), hoechstens_(hoechstens) {}
  void write(unsigned char const* data, size_t len) override {
    if (len > hoechstens_ - std::min(hoechstens_, ziel_.size())) {
      zu_gross = true;
      throw std::length_error("eingebettete Datei zu groß");
    }
    ziel_.append(reinterpret_cast<const char*>(data), len);
  }
  void finish() override {}
  bool zu_gross = false;

 private:
  std::string& ziel_;
  std::size_t hoechstens_;
};

std::string klein(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// 0 for the names hybrid invoices use, 1 for other XML files, 2 for the rest.
int rang(const std::string& name, const std::string& mime) {
  static constexpr std::array<std::string_view, 3> kBekannt = {"factur-x.xml", "xrechnung.xml",
                                                               "zugferd-invoice.xml"};
  const std::string n = klein(name);
  for (std::string_view b : kBekannt) {
    if (n == b) return 0;
  }
  const bool xml = n.size() > 4 && n.substr(n.size() - 4) == ".xml";
  return xml || mime.find("xml") != std::string::npos ? 1 : 2;
}

// qpdf reports damage it reads past on standard error, even where no QPDF
// object is there to suppress it (a null in the list of embedded files). The
// reader says in its own message what it could not read; a window's user has
// no console, and a command's output stays clean.
void qpdf_warnungen_still() {
  static const bool still = [] {
    const std::shared_ptr<QPDFLogger> l = QPDFLogger::defaultLogger();
    l->setWarn(l->discard());
    l->setError(l->discard());  // where a warning has no document, qpdf writes it here
    return true;
  }();
  (void)still;
}

}  // namespace

bool sieht_aus_wie_pdf(std::string_view bytes) {
  return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

std::vector<PdfAnhang> xml_anhaenge(std::string_view pdf, std::size_t hoechstens,
                                    std::string& fehler) {
  fehler.clear();
  qpdf_warnungen_still();
  std::vector<std::pair<int, PdfAnhang>> gefunden;
  try {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("rechnung.pdf", pdf.data(), pdf.size());
    std::vector<QPDFFileSpecObjectHelper> specs;
    std::set<QPDFObjGen> gesehen;
    auto nimm = [&](QPDFObjectHandle h) {
      if (!h.isDictionary()) return;
      if (h.isIndirect() && !gesehen.insert(h.getObjGen()).second) return;
      specs.emplace_back(h);
    };
    QPDFEmbeddedFileDocumentHelper eingebettet(q);
    for (auto& [name, fs] : eingebettet.getEmbeddedFiles()) nimm(fs->getObjectHandle());
    QPDFObjectHandle af = q.getRoot().getKey("/AF");
    if (af.isArray()) {
      for (int i = 0; i < af.getArrayNItems(); ++i) nimm(af.getArrayItem(i));
    }
    for (QPDFFileSpecObjectHelper& fs : specs) {
      QPDFObjectHandle strom = fs.getEmbeddedFileStream();
      if (!strom.isStream()) continue;
      PdfAnhang a;
      a.name = fs.getFilename();
      QPDFObjectHandle subtyp = strom.getDict().getKey("/Subtype");
      const std::string mime = subtyp.isName() ? subtyp.getName() : "";
      const int r = rang(a.name, mime);
      if (r == 2) continue;
      BegrenzteAblage ablage(a.inhalt, hoechstens);
      bool ok = false;
      try {
        ok = strom.pipeStreamData(&ablage, nullptr, 0, qpdf_dl_generalized, true);
      } catch (const std::exception&) {
        ok = false;
      }
      if (ok && !ablage.zu_gross) gefunden.emplace_back(r, std::move(a));
    }
  } catch (const std::exception& e) {
    fehler = std::string("Die PDF-Datei ist beschädigt oder verschlüsselt (") + e.what() + ")";
    return {};
  }
  std::stable_sort(gefunden.begin(), gefunden.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PdfAnhang> r;
  for (auto& [rang, a] : gefunden) r.push_back(std::move(a));
  return r;
}

}  // namespace einvoice::lesen
