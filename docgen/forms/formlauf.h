// What the form writers (HTML_Form_1, HTML_Form_01, ODT_Form_1) set up alike
// around their document: the run variables that Body.txt, the launchers and
// the templates read while it is made, and the consignment that delivers it.
#pragma once

#include <string>
#include <string_view>

#include "docgen/forms/form_werte.h"
#include "docgen/forms/zustellung.h"
#include "docgen/layout/dokumentparameter.h"
#include "platform/runtime/variablen.h"

namespace docgen::forms {

// The run variables of the dated names, which follow the document when the
// user goes on with an older day's one.
struct Dokumentvariablen {
  plat::rt::Value& datei;  // cFilehtml or cFileODT
  plat::rt::Value& pdf;    // cFilepdf

  void setze(const DokumentNamen& n) {
    datei = plat::rt::Value(n.datei);
    pdf = plat::rt::Value(n.pdf);
  }
};

// Creates in `lauf`: cAuftrOrdner (the case folder), cFile<art> and cFilepdf
// (the dated document and its PDF), cFile<art>ur and cFilepdfur (their names
// with "*" for the date) and cBetreff (the mail's subject, cMail_Betr).
// `art` is "html" or "ODT".
Dokumentvariablen erzeuge_dokumentvariablen(plat::rt::Rahmen& lauf, const DokumentNamen& n,
                                            std::string_view art, const std::string& cMail_Betr);

// The consignment of the document `n`: its folder, file and PDF, the mail
// recipient, subject and body, the note label of `p` and the mail client.
Sendung sendung(const DokumentNamen& n, const layout::Dokumentparameter& p,
                const std::string& mail_body);

}  // namespace docgen::forms
