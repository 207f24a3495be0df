#include "platform/files/verzeichnis.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files/dateien.h"
#include "platform/files/pfad.h"
#include "platform/text/codepage.h"

namespace plat::files {
namespace fs = std::filesystem;
namespace {

// Matches a folded name against a folded pattern with "*" and "?".
bool passt(std::string_view name, std::string_view muster) {
  std::size_t n = 0, m = 0, stern = std::string_view::npos, merk = 0;
  while (n < name.size()) {
    if (m < muster.size() && (muster[m] == '?' || muster[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < muster.size() && muster[m] == '*') {
      stern = m++;
      merk = n;
    } else if (stern != std::string_view::npos) {
      m = stern + 1;
      n = ++merk;
    } else {
      return false;
    }
  }
  while (m < muster.size() && muster[m] == '*') ++m;
  return m == muster.size();
}

std::chrono::system_clock::time_point systemzeit(fs::file_time_type t) {
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      fs::file_time_type::clock::to_sys(t));
}

}  // namespace

std::vector<DateiEintrag> dateien(std::string_view windows_muster) {
  const std::size_t trenner = windows_muster.find_last_of("\\/");
  const std::string_view ordner_teil = trenner == std::string_view::npos
                                           ? std::string_view(".")
                                           : windows_muster.substr(0, trenner + 1);
  const std::string_view namens_teil =
      trenner == std::string_view::npos ? windows_muster : windows_muster.substr(trenner + 1);
  const fs::path ordner = host_pfad(ordner_teil);
  // "?" stands for one character of the name; in UTF-8 an accented letter
  // takes two bytes, so names are compared in code page 850.
  const std::string muster = text::convert_lossy(
      name_gefaltet(text::convert_lossy(namens_teil, text::CodePage::Cp850, text::CodePage::Utf8)),
      text::CodePage::Utf8, text::CodePage::Cp850);

  std::vector<DateiEintrag> r;
  std::error_code ec;
  for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;
    const std::string utf8 = it->path().filename().string();
    const std::string gefaltet =
        text::convert_lossy(name_gefaltet(utf8), text::CodePage::Utf8, text::CodePage::Cp850);
    if (!passt(gefaltet, muster)) continue;
    const auto zeit = it->last_write_time(ec2);
    if (ec2) continue;
    r.push_back(
        {text::convert_lossy(utf8, text::CodePage::Utf8, text::CodePage::Cp850), systemzeit(zeit)});
  }
  std::stable_sort(r.begin(), r.end(), [](const DateiEintrag& a, const DateiEintrag& b) {
    return a.geaendert > b.geaendert;
  });
  return r;
}

bool muster_existiert(std::string_view windows_muster) { return !dateien(windows_muster).empty(); }

Erfolg kopiere_datei(std::string_view quelle, std::string_view ziel) {
  const auto inhalt = lies_datei(quelle);
  if (!inhalt) {
    return plat::fehler(FehlerArt::Fehlt,
                        "Die Datei " +
                            text::convert_lossy(host_pfad(quelle).string(), text::CodePage::Utf8,
                                                text::CodePage::Cp850) +
                            " kann nicht gelesen werden.");
  }
  return schreibe_datei_atomar(ziel, *inhalt);
}

}  // namespace plat::files
