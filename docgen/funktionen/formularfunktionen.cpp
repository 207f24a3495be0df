/*
 * Turns the eleven template values of a form call into a layout::Dokumentparameter and hands it to
 * a form writer. Each entry function first calls office::wandler_vorstarten, then form_parameter
 * copies every given value as text into its field and passes the result to forms::html_form with a
 * variant, or to forms::odt_form.
 */
#include "docgen/funktionen/formularfunktionen.h"

#include "docgen/forms/formulare.h"
#include "docgen/office/vorstart.h"

namespace docgen {
namespace {

// A given value as text (a number as its text); a left-out one leaves the default.
void binde(const Value* v, std::string& ziel) {
  // A null pointer and a nil value both return here, so the field keeps the default that
  // layout::Dokumentparameter gives it.
  if (!v || v->ist_nil()) return;
  // Text is copied unchanged; any other kind goes through als_text, so a number 10 binds as its
  // text.
  ziel = v->ist_text() ? v->text() : plat::rt::als_text(*v);
}

}  // namespace

layout::Dokumentparameter form_parameter(const FormArgumente& a) {
  layout::Dokumentparameter p;
  // The indices follow the parameter order of the entry functions, a[0] cContainer to a[10]
  // cMail_Betr; shifting one would bind a value to the wrong field.
  binde(a[0], p.cContainer);
  binde(a[1], p.cFormular);
  binde(a[2], p.cFont);
  binde(a[3], p.cFSize);
  binde(a[4], p.cFormSeite);
  binde(a[5], p.cZeileCM);
  binde(a[6], p.cNotiz_Bez);
  // a[7] is cOrdner, which the generators set themselves.
  binde(a[8], p.cFile);
  binde(a[9], p.cMail_Adr);
  binde(a[10], p.cMail_Betr);
  return p;
}

bool HTML_Form_1(const Value& cContainer, const Value& cFormular, const Value& cFont,
                 const Value& cFSize, const Value& cFormSeite, const Value& cZeileCM,
                 const Value& cNotiz_Bez, const Value& cOrdner, const Value& cFile,
                 const Value& cMail_Adr, const Value& cMail_Betr) {
  // Called directly (the driver takes the form writers by another way): the
  // converter starts while the form is written.
  office::wandler_vorstarten();
  // HTML_Form_1 and HTML_Form_01 differ only in the FormVariante passed to html_form.
  return forms::html_form(
      forms::FormVariante::Form1,
      form_parameter({&cContainer, &cFormular, &cFont, &cFSize, &cFormSeite, &cZeileCM, &cNotiz_Bez,
                      &cOrdner, &cFile, &cMail_Adr, &cMail_Betr}));
}

bool HTML_Form_01(const Value& cContainer, const Value& cFormular, const Value& cFont,
                  const Value& cFSize, const Value& cFormSeite, const Value& cZeileCM,
                  const Value& cNotiz_Bez, const Value& cOrdner, const Value& cFile,
                  const Value& cMail_Adr, const Value& cMail_Betr) {
  office::wandler_vorstarten();
  return forms::html_form(
      forms::FormVariante::Form01,
      form_parameter({&cContainer, &cFormular, &cFont, &cFSize, &cFormSeite, &cZeileCM, &cNotiz_Bez,
                      &cOrdner, &cFile, &cMail_Adr, &cMail_Betr}));
}

bool ODT_Form_1(const Value& cContainer, const Value& cFormular, const Value& cFont,
                const Value& cFSize, const Value& cFormSeite, const Value& cZeileCM,
                const Value& cNotiz_Bez, const Value& cOrdner, const Value& cFile,
                const Value& cMail_Adr, const Value& cMail_Betr) {
  office::wandler_vorstarten();
  // odt_form takes no variant, only the bound parameters.
  return forms::odt_form(
      form_parameter({&cContainer, &cFormular, &cFont, &cFSize, &cFormSeite, &cZeileCM, &cNotiz_Bez,
                      &cOrdner, &cFile, &cMail_Adr, &cMail_Betr}));
}

}  // namespace docgen
