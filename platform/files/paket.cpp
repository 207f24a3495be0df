#include "platform/files/paket.h"

#include <zip.h>

#include <memory>

#include "platform/files/pfad.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace plat::files {
namespace {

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

Zip oeffne(std::string_view windows_pfad, int modus, std::string& fehler) {
  int code = 0;
  zip_t* z = zip_open(host_pfad(windows_pfad).c_str(), modus, &code);
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    fehler = fehlertext(windows_pfad, zip_error_strerror(&e));
    zip_error_fini(&e);
  }
  return Zip(z);
}

}  // namespace

std::optional<std::string> lies_paketteil(std::string_view windows_pfad, const std::string& teil,
                                          std::string& fehler) {
  fehler.clear();
  Zip z = oeffne(windows_pfad, ZIP_RDONLY, fehler);
  if (!z) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(z.get(), teil.c_str(), 0, &st) != 0) return std::nullopt;
  zip_file_t* f = zip_fopen_index(z.get(), st.index, 0);
  if (!f) {
    fehler = fehlertext(windows_pfad, zip_strerror(z.get()));
    return std::nullopt;
  }
  std::string inhalt;
  char puffer[65536];
  zip_int64_t n;
  while ((n = zip_fread(f, puffer, sizeof puffer)) > 0)
    inhalt.append(puffer, static_cast<std::size_t>(n));
  if (n < 0) fehler = fehlertext(windows_pfad, zip_file_strerror(f));
  zip_fclose(f);
  if (!fehler.empty()) return std::nullopt;
  return inhalt;
}

std::string ersetze_paketteile(std::string_view windows_pfad,
                               const std::map<std::string, std::string>& teile) {
  std::string fehler;
  Zip z = oeffne(windows_pfad, 0, fehler);
  if (!z) return fehler;
  for (const auto& [name, inhalt] : teile) {
    const zip_int64_t index = zip_name_locate(z.get(), name.c_str(), 0);
    if (index < 0) return fehlertext(windows_pfad, "der Teil " + name + " fehlt");
    // The source keeps no copy: the texts outlive zip_close below.
    zip_source_t* quelle = zip_source_buffer(z.get(), inhalt.data(), inhalt.size(), 0);
    if (!quelle || zip_file_replace(z.get(), static_cast<zip_uint64_t>(index), quelle, 0) != 0) {
      if (quelle) zip_source_free(quelle);
      return fehlertext(windows_pfad, zip_strerror(z.get()));
    }
    zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  // libzip writes the whole package to a temporary file beside it and renames
  // that onto the file.
  if (zip_close(z.get()) != 0)
    return "Die Datei " + std::string(windows_pfad) +
           plat::text::cp850(" lässt sich nicht schreiben: ") + nach_850(zip_strerror(z.get()));
  z.release();
  return "";
}

}  // namespace plat::files
