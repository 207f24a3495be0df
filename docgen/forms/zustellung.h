// The delivery of a written form document: LibreOffice converts it to PDF and
// the PDF is shown (or the document is opened in Writer), the user is asked
// whether to mail it, a mailed form goes out as PDF through the mail client,
// and a dated note line goes into the case record. Converting, waiting and
// showing take the office room's road (docgen/office/umwandlung.h).
//
// The three form generators differ in a fixed set of choices, one column each
// (spalte_html_form, spalte_html_form_01, spalte_odt_form); everything else is
// common. The delivery ends the generator's run and gives its result.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/benutzer.h"

namespace docgen::forms {

struct Spalte {
  // The document is converted when Ctrl is down, or (unless nur_mit_ctrl)
  // when the document text holds "<INPUT"; otherwise it is opened in Writer.
  bool nur_mit_ctrl;
  bool writer_wartet;  // Writer is waited for
  enum class Umwandlung { FelderPdf, SchlichtesPdf, AlleSeitenPdf } umwandlung;
  bool weitere_umwandlungen;  // the document to ODT, the test pages to ODT
  bool viewerliste;           // the viewer list is used
  const char* zeit_meldung;   // timed out, without a viewer list (UTF-8)
  bool draw_mit_ctrl;         // Ctrl opens the document in Draw
  plat::ui::Taste acrobat7_taste;
  std::string_view letztes_adobe;  // last program of the Adobe chain
  bool frage_immer;                // else only outside the "VOZU" program
  enum class PdfVorMail { OhneInputTag, OhneInput, Immer } pdf_vor_mail;
  bool nein_ohne_notiz;  // No ends without a note also in "VOZU.EXE"
};

const Spalte& spalte_html_form();
const Spalte& spalte_html_form_01();
const Spalte& spalte_odt_form();

// What the generator hands over. Paths are Windows paths (code page 850).
struct Sendung {
  std::string ordner;        // cAuftrOrdner, the case folder
  std::string dokument;      // cFilehtml or cFileODT
  std::string pdf;           // cFilepdf
  bool ist_html = true;      // the document text is rewritten before a plain PDF
  std::string dokumenttext;  // the HTML as written (Windows-1252); "" for ODT
  std::string viewerliste;   // text of PdfProgLinks.txt; "" when none
  std::string mail_adr;      // cMail_Adr
  std::string mail_betr;     // cMail_Betr
  std::string mail_body;     // cMail_Body
  std::string notiz_bez;     // cNotiz_Bez; "" for no note
  std::string mailprogramm;  // the mail client's path
};

bool stelle_zu(const Spalte& spalte, const Sendung& s);

// The fixed test pages converted after an HTML form.
inline constexpr const char* kTestseitenOrdner = "C:\\Users\\Buero\\Documents\\";

}  // namespace docgen::forms
