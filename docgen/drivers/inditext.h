// The individual-text drivers: the host's entries through which the user
// produces a document for the selected funeral case. The driver reads the
// index of a document folder, lets the user choose one line in a list window
// and fills its template from the case: a positioned form over its page
// images, a text form, an ODT template or, with Shift held, the content as a
// letter. The writers (HTML_Form_1, ODT_Form_1, HTML_Brief_1) then store,
// convert, show, mail and note the document.
//
//   docgen::Inditext_1(hauptfenster, Value("F\\"));   // index F\inditextF.txt
//   docgen::Inditext_01(hauptfenster, Value("F\\"));  // index F\Inditext.txt
//
// Modifier keys held while choosing: Alt opens the index and the template for
// editing instead; Shift drops the background and makes a letter of the
// content; Ctrl is read again by the writers (a PDF at once).
//
// Host variables read: cDatver (the data folder, also the current folder),
// cBU5 and cBU6 (office and phone), cComCom (the command processor), cSystem,
// za05x and za05 (for the office table of the "VOZU" program); work areas 1
// (the case) and 5 (the address table). Written: cFormName, the text of the
// chosen line. Run variables for the templates and writers: cBuero,
// cRufnummer, cHeute, and in Inditext_1 also cAusfuell, cVariable, cFAVp, cMA
// and the background names cFormularPNG, cFormularJPG, cFormularPDF and
// cFormularDOC.
#pragma once

#include "platform/runtime/value.h"

class QWidget;

namespace docgen {

// `oDlg1` owns the list window (null: the desktop); `cFAV` is the document
// folder relative to the data folder, its one-letter name and a backslash
// ("F\"). False when the choice is cancelled, the edit mode is used or the
// chosen line cannot be used; otherwise the writer's result.
bool Inditext_1(QWidget* oDlg1 = nullptr, const plat::rt::Value& cFAV = {});

// The older twin: index "Inditext.txt", no ODT templates, no office table, no
// first-placeholder analysis; only PDF and DOC backgrounds are turned into
// page images (into the folder "F"), a missing background stays, and Shift
// keeps the background in the letter.
bool Inditext_01(QWidget* oDlg1 = nullptr, const plat::rt::Value& cFAV = {});

}  // namespace docgen
