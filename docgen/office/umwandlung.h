// The one road from a document to paper: the office suite converts the
// document, the program waits for the file the conversion writes, and the
// result is shown. The delivery of the forms, the HTML letter and the
// document driver's page images all take it.
//
//   office::Umwandlung u{office::kWriter, office::pdf_einfach(ordner, html), pdf};
//   switch (office::wandle_um(u, {.balken = true})) { ... }
//   office::zeige_mit_adobe(pdf);
//
// The system learns that a conversion has finished only from the file system
// (pdf_warten.h). Starting the converter, the wait and the waiting bar all
// live here, so a faster converter or a file-system notification changes this
// one place.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "docgen/office/aufrufe.h"
#include "docgen/office/pdf_warten.h"

namespace docgen::office {

// One conversion. Texts are code page 850, paths Windows paths.
struct Umwandlung {
  std::string_view programm = kWriter;  // Writer or Draw
  std::string parameter;                // its argument text (aufrufe.h)
  std::string ziel;                     // the file the conversion writes
  // Further conversions by the same program, started after this one and not
  // waited for (the form's ODT).
  std::vector<std::string> danach;
};

// How the conversion is waited for.
struct Warten {
  // What counts as done: the target written since the start (a PDF that may
  // exist from before), or the target existing at all (a page image that did
  // not exist before the start).
  enum class Art { NeuSeitStart, Vorhanden } art = Art::NeuSeitStart;
  std::chrono::milliseconds grenze = kPdfWartezeit;
  std::chrono::milliseconds blick = kPdfBlick;  // how often the target is looked at
  // A missing program gives "LibreOffice ist nicht ordentlich installiert" and no
  // start; so does a program at its path that cannot be started. Without it
  // the caller says what failed.
  bool programm_pruefen = true;
  // The waiting bar moves over the bound while the program waits.
  bool balken = false;
  // A message shown once the conversion is started; the user reads it while
  // the office suite works, so its confirmation is part of the wait.
  std::string meldung;
};

enum class Ausgang {
  KeinProgramm,    // the program is not installed (the user was told)
  NichtGestartet,  // the program could not be started (told as with KeinProgramm)
  Fertig,          // the target came in time
  ZuSpaet,         // the bound passed without it
};

inline constexpr const char* kKeinLibreOffice = "LibreOffice ist nicht ordentlich installiert";

// Starts the conversion and waits for its target as `w` says. The time of the
// start (the clock in force) is taken before the program is started; the
// further conversions start right after it.
Ausgang wandle_um(const Umwandlung& u, const Warten& w = {});

// The first of the Adobe programs that is installed: Reader DC, Acrobat DC,
// then `letztes` when given (Acrobat 11, or Edge for the older form); ""
// when none is.
std::string_view adobe_programm(std::string_view letztes = {});

// Shows a PDF with adobe_programm(letztes), the argument text `parameter`
// being the PDF's path (or " /N " + path).
enum class Anzeige {
  Gezeigt,       // the viewer has it
  KeinProgramm,  // none installed: "Der Adobe Reader DC ist nicht ordentlich installiert!" shown
  Fehler,        // the viewer could not show it and has said why
};
Anzeige zeige_mit_adobe(std::string_view parameter, std::string_view letztes = {});

// After a viewer could not show a PDF (and has said why): where the PDF is,
// as the office knows it ("Die PDF-Datei ist gespeichert: C:\...\x.pdf ..."),
// and what the clerk can do now. Program text.
std::string pdf_gespeichert(std::string_view pdf);

}  // namespace docgen::office
