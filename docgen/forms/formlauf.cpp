/*
 * Sets up what the form writers share around a document. erzeuge_dokumentvariablen creates the run
 * variables for its names in lauf and returns references to the two dated ones, so that
 * Dokumentvariablen::setze can later point them at another day's document. sendung copies the
 * names and the mail and note parameters into a Sendung.
 */
#include "docgen/forms/formlauf.h"

#include "docgen/office/aufrufe.h"

namespace docgen::forms {

using plat::rt::Value;

Dokumentvariablen erzeuge_dokumentvariablen(plat::rt::Rahmen& lauf, const DokumentNamen& n,
                                            std::string_view art, const std::string& cMail_Betr) {
  // art is appended: "html" gives "cFilehtml" and, below, "cFilehtmlur".
  const std::string cFile = "cFile" + std::string(art);
  lauf.erzeuge("cAuftrOrdner", Value(n.ordner));
  Value& datei = lauf.erzeuge(cFile, Value(n.datei));
  Value& pdf = lauf.erzeuge("cFilepdf", Value(n.pdf));
  lauf.erzeuge(cFile + "ur", Value(n.datei_ur));
  lauf.erzeuge("cFilepdfur", Value(n.pdf_ur));
  lauf.erzeuge("cBetreff", Value(cMail_Betr));
  // Holds the references returned by erzeuge, so setze writes into lauf's own variables.
  return {datei, pdf};
}

Sendung sendung(const DokumentNamen& n, const layout::Dokumentparameter& p,
                const std::string& mail_body) {
  Sendung s;
  s.ordner = n.ordner;
  s.dokument = n.datei;
  s.pdf = n.pdf;
  s.mail_adr = p.cMail_Adr;
  s.mail_betr = p.cMail_Betr;
  s.mail_body = mail_body;
  s.notiz_bez = p.cNotiz_Bez;
  // The mail client is asked for from the office layer each time a consignment is built.
  s.mailprogramm = office::mail_programm();
  return s;
}

}  // namespace docgen::forms
