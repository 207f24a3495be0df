// The template check for the office's template author: reads a template or
// form definition as the individual-text drivers would and says what would go
// wrong, each finding with its line and column.
//
//   const auto befunde = drivers::pruefe_vorlage("/daten/F/Brief.txt", bytes, "F\\Brief.txt",
//   false); for (const auto& b : befunde) ... b.zeile, b.spalte, b.text ...
//
// What is checked: the code page (every character the program cannot hold),
// every placeholder (syntax, and that the variables, fields of open work areas
// and functions it names exist; positions that are no numbers), the fonts of
// the index line and of FNT_set, the page images of page directives and the
// background the index line names. The kind of the text (letter or form), its
// font and line height come from the line of an index (Inditext*.txt) in its
// folder that names it, else from its first placeholder, as the driver decides.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "docgen/placeholders/vorlage.h"

namespace docgen::drivers {

// Checks the template `bytes` (Windows-1252, as on disk) that lies at `datei`
// (its folder is searched for index and page images). `name` names it in the
// findings of the run it makes. With `mit_fall`, the template is also filled
// with the case the work areas stand on, and every error of that run counts;
// else only syntax and names. Findings in the order of the text; texts are
// program text (code page 850).
std::vector<placeholders::Befund> pruefe_vorlage(const std::filesystem::path& datei,
                                                 std::string_view bytes, const std::string& name,
                                                 bool mit_fall);

}  // namespace docgen::drivers
