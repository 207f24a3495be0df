/*
 * Reads one part of a zip package, or replaces parts that already exist, for packages named by
 * Windows paths. A private opener maps the path to the host and holds libzip's handle in a
 * unique_ptr whose deleter discards it. Any early return therefore drops staged changes without
 * writing. Failures become Fehler values whose German message names the Windows path and includes
 * libzip's reason, converted from UTF-8 to code page 850.
 */
#include "platform/files/paket.h"

#include <zip.h>

#include <memory>

#include "platform/files/pfad.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace plat::files {
namespace {

// zip_discard closes without writing, so an abandoned replace never changes the file.
struct ZipZu {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipZu>;

std::string nach_850(const std::string& utf8) {
  return text::convert_lossy(utf8, text::CodePage::Utf8, text::CodePage::Cp850);
}

std::string fehlertext(std::string_view windows_pfad, const std::string& grund) {
  return "Die Datei " + std::string(windows_pfad) +
         plat::text::cp850(" lässt sich nicht als Paket lesen: ") + nach_850(grund);
}

Fehler unlesbar(std::string_view windows_pfad, const std::string& grund) {
  return plat::fehler(FehlerArt::Unlesbar, fehlertext(windows_pfad, grund));
}

// Mode 0 opens an existing package for changes and fails if it is absent, since ZIP_CREATE is not
// passed. On failure libzip's error code is turned into a message.
Ergebnis<Zip> oeffne(std::string_view windows_pfad, int modus) {
  int code = 0;
  zip_t* z = zip_open(host_pfad(windows_pfad).c_str(), modus, &code);
  if (z) return Zip(z);
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  Fehler f = unlesbar(windows_pfad, zip_error_strerror(&e));
  zip_error_fini(&e);
  return f;
}

}  // namespace

Ergebnis<std::string> lies_paketteil(std::string_view windows_pfad, const std::string& teil) {
  Ergebnis<Zip> z = oeffne(windows_pfad, ZIP_RDONLY);
  if (!z) return std::move(z).fehler();
  zip_stat_t st;
  zip_stat_init(&st);
  // The name is looked up with flags 0, so letter case must match exactly.
  if (zip_stat(z->get(), teil.c_str(), 0, &st) != 0)
    return plat::fehler(FehlerArt::Fehlt, "Die Datei " + std::string(windows_pfad) +
                                              " hat keinen Teil " + teil + ".");
  zip_file_t* f = zip_fopen_index(z->get(), st.index, 0);
  if (!f) return unlesbar(windows_pfad, zip_strerror(z->get()));
  std::string inhalt;
  // Reads in 64 KiB chunks until zip_fread returns 0 at the end, or a negative value on error.
  char puffer[65536];
  zip_int64_t n;
  while ((n = zip_fread(f, puffer, sizeof puffer)) > 0)
    inhalt.append(puffer, static_cast<std::size_t>(n));
  std::string grund;
  // The reason is taken before zip_fclose frees the file handle.
  if (n < 0) grund = zip_file_strerror(f);
  zip_fclose(f);
  if (n < 0) return unlesbar(windows_pfad, grund);
  return inhalt;
}

Erfolg ersetze_paketteile(std::string_view windows_pfad,
                          const std::map<std::string, std::string>& teile) {
  Ergebnis<Zip> offen = oeffne(windows_pfad, 0);
  if (!offen) return std::move(offen).fehler();
  Zip& z = *offen;
  for (const auto& [name, inhalt] : teile) {
    // A missing part returns at once; parts staged before it are dropped by the discard, so the
    // package stays unchanged.
    const zip_int64_t index = zip_name_locate(z.get(), name.c_str(), 0);
    if (index < 0)
      return plat::fehler(FehlerArt::Fehlt,
                          fehlertext(windows_pfad, "der Teil " + name + " fehlt"));
    // The source keeps no copy: the texts outlive zip_close below.
    zip_source_t* quelle = zip_source_buffer(z.get(), inhalt.data(), inhalt.size(), 0);
    // If the replace fails, the source is still ours and is freed; once the replace succeeds,
    // libzip owns it.
    if (!quelle || zip_file_replace(z.get(), static_cast<zip_uint64_t>(index), quelle, 0) != 0) {
      if (quelle) zip_source_free(quelle);
      return unlesbar(windows_pfad, zip_strerror(z.get()));
    }
    // Only replaced entries are set to deflate; every other entry keeps its method.
    zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  // libzip writes the whole package to a temporary file beside it and renames
  // that onto the file.
  if (zip_close(z.get()) != 0)
    return plat::fehler(FehlerArt::Schreiben, "Die Datei " + std::string(windows_pfad) +
                                                  text::cp850(" lässt sich nicht schreiben: ") +
                                                  nach_850(zip_strerror(z.get())));
  (void)z.release();  // zip_close has freed it
  return {};
}

}  // namespace plat::files
