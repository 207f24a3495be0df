/*
 * Holds the runner's command table and the helpers the command files share. The start folder and
 * the case flag are function-local statics that callers set through the returned reference and
 * commands read. lies_vorlage takes a template from a file or standard input and turns it from
 * Windows-1252 into code page 850. ausgeben_1252 and ausgeben write program text back out as
 * Windows-1252 or UTF-8. A character that cannot be converted is reported on standard error, with
 * its place and name, as an exit code rather than a thrown error.
 */
#include "apps/docgen/befehle.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/text/codepage.h"
#include "platform/text/textstelle.h"

namespace docgen::lauf {

// Usage texts and argument bounds come from here. For layout, 9 is one file plus four option
// pairs; for inditext, 3 is one folder plus --variante and its value; pruefen's 100000 leaves room
// for many files.
const std::vector<Befehl>& befehle() {
  static const std::vector<Befehl> alle = {
      {"eval", "EXPR", 1, eval_befehl},
      {"type", "EXPR", 1, type_befehl},
      {"replace", "FILE", 1, replace_befehl},
      {"layout", "FILE [--font FACE] [--size PT] [--zeile CM] [--variante 01]", 1, layout_befehl,
       9},
      {"inditext", "ORDNER [--variante 01]", 1, inditext_befehl, 3, true},
      {"pruefen", "DATEI...", 1, pruefen_befehl, 100000},
  };
  return alle;
}

// One value per process, returned by reference so the caller can set it before a command runs.
std::filesystem::path& start_ordner() {
  static std::filesystem::path ordner;
  return ordner;
}

bool& mit_fall() {
  static bool fall = false;
  return fall;
}

namespace {

namespace tx = plat::text;

std::string utf8(const std::string& cp850) {
  return tx::convert_lossy(cp850, tx::CodePage::Cp850, tx::CodePage::Utf8);
}

}  // namespace

int lies_vorlage(const std::string& name, std::string& text) {
  std::string vorlage;
  if (name == "-") {
    vorlage.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    // Names arrive in code page 850 and are turned into UTF-8 for the host path.
    std::filesystem::path pfad = utf8(name);
    if (pfad.is_relative()) pfad = start_ordner() / pfad;
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) {
      std::cerr << "docgen: Die Vorlage " << pfad.string() << " lässt sich nicht lesen\n";
      return kAufrufFehler;
    }
    vorlage.assign(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
  }
  try {
    // When a byte has no code page 850 form, the error's position supplies both the place in the
    // text and the name of the character for the message.
    text = tx::cp1252_to_cp850(vorlage);
  } catch (const tx::ConversionError& f) {
    std::cerr << "docgen: Die Vorlage "
              << (name == "-" ? std::string("(Standardeingabe)") : utf8(name)) << " enthält in "
              << utf8(tx::stelle_text(tx::textstelle(vorlage, f.position(), tx::CodePage::Cp1252)))
              << " das Zeichen "
              << utf8(tx::zeichen_name(vorlage, f.position(), tx::CodePage::Cp1252))
              << ", das das Programm nicht darstellen kann\n";
    return kAufrufFehler;
  }
  return kErfolg;
}

int ausgeben_1252(const std::string& cp850, const std::string& was) {
  try {
    // The whole text is converted before the stream sees it, so a failing conversion writes
    // nothing at all.
    std::cout << tx::cp850_to_cp1252(cp850) << std::flush;
  } catch (const tx::ConversionError& f) {
    std::cerr << "docgen: " << was << " enthält in "
              << utf8(tx::stelle_text(tx::textstelle(cp850, f.position(), tx::CodePage::Cp850)))
              << " das Zeichen " << utf8(tx::zeichen_name(cp850, f.position(), tx::CodePage::Cp850))
              << ", das es in Windows-1252 nicht gibt\n";
    return kAusdruckFehler;
  }
  return kErfolg;
}

// Uses the lossy conversion, so unlike ausgeben_1252 it reports no characters and returns no code.
void ausgeben(const std::string& cp850) {
  std::cout << plat::text::convert_lossy(cp850, plat::text::CodePage::Cp850,
                                         plat::text::CodePage::Utf8)
            << '\n';
}

}  // namespace docgen::lauf
