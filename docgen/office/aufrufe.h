// The outside office programs: their fixed paths, the argument texts of the
// conversions, viewers, mail composer and command interpreter, and the one
// operation that starts them.
//
// Argument texts are built from their values, the paths as they are:
//
//   office::starte(office::kWriter, office::pdf_mit_feldern(ordner, html), true);
//   office::starte(office::kReaderDC, office::pdf_zeigen_n("C:\\DERA\\HTML_Brief.pdf"), true);
//
// starte() still puts in the values of "&name" marks, as the system's program
// calls always did, so an argument text that names a run variable ("&cFilepdf")
// reaches the program with the variable's value.
//
// All texts are code page 850. A path is put in without quotes unless the
// argument text quotes it (the output folders are quoted).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/ergebnis/ergebnis.h"
#include "platform/process/mail_aufruf.h"

namespace docgen::office {

// Fixed program paths.
inline constexpr std::string_view kWriter = "C:\\Program Files\\LibreOffice\\program\\swriter.exe";
// The spelling of the one call that waits for Writer to end.
inline constexpr std::string_view kWriterWartend =
    "c:\\Program Files\\LibreOffice\\program\\swriter.exe";
inline constexpr std::string_view kDraw = "C:\\Program Files\\LibreOffice\\program\\sdraw.exe";
inline constexpr std::string_view kAcrobat7 = "C:\\CS2\\Adobe\\Acrobat 7.0\\Acrobat\\Acrobat.exe";
inline constexpr std::string_view kReaderDC =
    "C:\\Program Files (x86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRd32.exe";
inline constexpr std::string_view kAcrobatDC =
    "C:\\Program Files\\Adobe\\Acrobat DC\\Acrobat\\Acrobat.exe";
inline constexpr std::string_view kAcrobat11 =
    "C:\\Program Files (x86)\\Adobe\\Acrobat 11.0\\Acrobat\\AcroRd32.exe";
inline constexpr std::string_view kEdge =
    "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";
// The mail client: the host's data folder cDatver + "ThunderbirdPortable\ThunderbirdPortable.exe".
std::string mail_programm();

// PDF export filter options, backslashes included (the command line's quoting).
inline constexpr std::string_view kFilterFormularfelder =
    "pdf:writer_pdf_Export:{\\\"ExportFormFields\\\":{\\\"type\\\":\\\"boolean\\\","
    "\\\"value\\\":\\\"true\\\"}}";
inline constexpr std::string_view kFilterAlleSeiten =
    "pdf:writer_pdf_Export:{\\\"PageRange\\\":{\\\"type\\\":\\\"string\\\",\\\"value\\\":\\\"1-"
    "\\\"}}";

// Argument texts. `ordner` is the output folder, `quelle` the document.
// HTML to PDF with fillable form fields (Writer):
std::string pdf_mit_feldern(std::string_view ordner, std::string_view quelle);
// ODT to PDF, all pages (Writer):
std::string pdf_alle_seiten(std::string_view ordner, std::string_view quelle);
// HTML or ODT to a plain PDF (Writer):
std::string pdf_einfach(std::string_view ordner, std::string_view quelle);
// HTML to ODT (Writer):
std::string zu_odt(std::string_view ordner, std::string_view quelle);
// A scanned page to a PNG image, with png_programm(quelle):
std::string zu_png(std::string_view ordner, std::string_view quelle);
// Draw for a PDF source, Writer for a DOC or JPG source.
std::string_view png_programm(std::string_view quelle);
// A PDF viewer for the letter's PDF: " /N " + the PDF path. (The forms pass
// the PDF path alone; opening a file for editing in Writer or Draw passes the
// file path alone too.)
std::string pdf_zeigen_n(std::string_view pdf);
// The host's command processor cComCom with this text shows a text file.
std::string notepad(std::string_view datei);
// The default command processor (befehl()) with this text creates a folder.
std::string ordner_anlegen(std::string_view ordner);

// Runs a program (Windows path) with the argument text after putting in the
// values of the "&name" marks (see plat::expr::namen_ersetzen); the result is
// the start result of plat::process::starte_programm (0: started).
int starte(std::string_view programm, std::string_view parameter, bool asynchron);
// The system's default command processor (no program given).
int befehl(std::string_view parameter, bool asynchron);

// Starts a program that shows or sends the user something (a viewer, the mail
// composer, Writer for editing) and takes its answer: 0 when it has done its
// part; plat::process::kProgrammFehler when it ended with a failing status
// within kAntwortZeit (our launchers then have told the user why, in a window
// or on standard error); else the start result (not installed: nobody has
// spoken yet). With `bis_zum_ende` the call waits until the program ends.
int starte_mit_antwort(std::string_view programm, std::string_view parameter,
                       bool bis_zum_ende = false);
inline constexpr std::chrono::milliseconds kAntwortZeit{5000};

// The mail composer `programm` with the compose text of `m`
// (plat::process::compose_text: -compose "to='..',subject='..',body='..',
// attachment='..'"), answered as starte_mit_antwort answers. The text is final:
// no "&name" marks are put in, so a value that holds one stays as it is. A
// recipient or attachment that compose_text refuses gives its Fehler, and
// nothing is started.
plat::Ergebnis<int> starte_mail(std::string_view programm, const plat::process::Mailauftrag& m);

}  // namespace docgen::office
