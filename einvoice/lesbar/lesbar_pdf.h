// The readable PDF of an e-invoice: A4 pages with German labels and number
// formats, every font embedded, and a GiroCode where the invoice can be paid
// by SEPA credit transfer.
//
//   QtOhneBildschirm qt;                       // once per program, before any PDF
//   std::string pdf = lesbares_pdf(rechnung);  // the PDF's bytes
//
// With `pdfa` the pages are written as PDF/A-1b by Qt (sRGB output intent,
// no transparency); the hybrid e-invoice starts from that (see hybrid.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "einvoice/lesen/rechnung.h"

class QGuiApplication;

namespace einvoice::lesbar {

// `pruefung`: the official check's verdict lines shown on the first page
// (see einvoice/pruefen/eingang_pruefen.h), none when it was not checked.
std::string lesbares_pdf(const lesen::Rechnung& r, bool pdfa = false,
                         const std::vector<std::string>& pruefung = {});

// A QGuiApplication for drawing text when the program has none: on the
// "offscreen" platform, so no display is needed.
class QtOhneBildschirm {
 public:
  QtOhneBildschirm();
  ~QtOhneBildschirm();
  QtOhneBildschirm(const QtOhneBildschirm&) = delete;
  QtOhneBildschirm& operator=(const QtOhneBildschirm&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace einvoice::lesbar
