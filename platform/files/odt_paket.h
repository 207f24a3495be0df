// Whether a file's bytes are an OpenDocument text (what the word processor
// opens as an ODT template): a zip package whose entry "mimetype" holds
// exactly application/vnd.oasis.opendocument.text and which has content.xml.
//
//   if (auto m = plat::files::odt_mangel(bytes)) ... *m says what is wrong
#pragma once

#include <optional>
#include <string_view>

namespace plat::files {

enum class OdtMangel {
  KeinPaket,     // no zip package at all
  OhneMimetype,  // a zip package without the entry "mimetype" (any zip renamed)
  AndererTyp,    // "mimetype" names another kind of document
  OhneInhalt,    // no content.xml
};

inline constexpr std::string_view kOdtMimetype = "application/vnd.oasis.opendocument.text";

// nullopt when `bytes` are an OpenDocument text package.
std::optional<OdtMangel> odt_mangel(std::string_view bytes);

}  // namespace plat::files
