#include "platform/files/odt_paket.h"

#include <zip.h>

#include <memory>
#include <string>

namespace plat::files {
namespace {

struct ZipZu {
  void operator()(zip_t* z) const { zip_discard(z); }
};

// The entry's content, at most `hoechstens` bytes of it; nullopt without the entry.
std::optional<std::string> eintrag(zip_t* z, const char* name, std::size_t hoechstens) {
  zip_file_t* f = zip_fopen(z, name, 0);
  if (!f) return std::nullopt;
  std::string inhalt(hoechstens, '\0');
  const zip_int64_t n = zip_fread(f, inhalt.data(), inhalt.size());
  zip_fclose(f);
  inhalt.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return inhalt;
}

}  // namespace

std::optional<OdtMangel> odt_mangel(std::string_view bytes) {
  // libzip takes an empty source for an empty package; an empty file is none.
  if (bytes.empty()) return OdtMangel::KeinPaket;
  zip_error_t fehler;
  zip_error_init(&fehler);
  zip_source_t* quelle = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &fehler);
  if (!quelle) {
    zip_error_fini(&fehler);
    return OdtMangel::KeinPaket;
  }
  std::unique_ptr<zip_t, ZipZu> z(zip_open_from_source(quelle, ZIP_RDONLY, &fehler));
  zip_error_fini(&fehler);
  if (!z) {
    zip_source_free(quelle);
    return OdtMangel::KeinPaket;
  }
  // One byte more than the expected text, so that a longer one does not pass.
  const auto mimetype = eintrag(z.get(), "mimetype", kOdtMimetype.size() + 1);
  if (!mimetype) return OdtMangel::OhneMimetype;
  if (*mimetype != kOdtMimetype) return OdtMangel::AndererTyp;
  if (zip_name_locate(z.get(), "content.xml", 0) < 0) return OdtMangel::OhneInhalt;
  return std::nullopt;
}

}  // namespace plat::files
