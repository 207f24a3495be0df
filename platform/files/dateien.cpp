/*
 * Implements the file helpers on POSIX: each Windows path is first mapped by host_pfad. Failures
 * become Erfolg values through misslungen, whose kind is Fehlt for ENOENT or ENOTDIR and Schreiben
 * otherwise, and whose message joins a German head naming the file with grund's reason. Atomic
 * writes share schreibe_atomar: a temporary file beside the target from mkstemp, given the old
 * file's rights, fully written and fsynced, renamed over the target, then the folder fsynced. The
 * readers answer nullopt instead of an error.
 */
#include "platform/files/dateien.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/files/pfad.h"
#include "platform/text/codepage.h"
#include "platform/text/programmtext.h"

namespace plat::files {
namespace fs = std::filesystem;
namespace {

// Host path for a message (program text, code page 850).
std::string anzeige(const fs::path& p) {
  return text::convert_lossy(p.string(), text::CodePage::Utf8, text::CodePage::Cp850);
}

// The reason of a failed call in German (code page 850).
std::string grund(int fehler) {
  switch (fehler) {
    case ENOENT:
      return "Der Ordner ist nicht vorhanden.";
    case ENOTDIR:
      return "Ein Teil des Pfades ist kein Ordner.";
    case EACCES:
    case EPERM:
      return "Keine Berechtigung.";
    case ENOSPC:
      return plat::text::cp850("Der Datenträger ist voll.");
    case EDQUOT:
      return plat::text::cp850("Das Speicherkontingent ist erschöpft.");
    case EROFS:
      return plat::text::cp850("Der Datenträger ist schreibgeschützt.");
    case EISDIR:
      return "Unter diesem Namen besteht ein Ordner.";
    case EEXIST:
      return "Unter diesem Namen besteht bereits eine Datei.";
    case ENAMETOOLONG:
      return "Der Name ist zu lang.";
    case EIO:
      return "Ein-/Ausgabefehler.";
    default:
      // For any other code the C library's text is used, converted as UTF-8.
      return text::convert_lossy(std::strerror(fehler), text::CodePage::Utf8,
                                 text::CodePage::Cp850);
  }
}

// A failed call as the result of a function of this file: `kopf` names what
// failed, the reason follows.
Fehler misslungen(const std::string& kopf, int fehler) {
  const bool fehlt = fehler == ENOENT || fehler == ENOTDIR;
  return plat::fehler(fehlt ? FehlerArt::Fehlt : FehlerArt::Schreiben, kopf + grund(fehler));
}

// Loops because write may write fewer bytes than asked; EINTR retries, any other failure returns
// false with errno left for the caller, who reads it at once. Empty content writes nothing and
// returns true.
bool schreibe_alles(int fd, std::string_view inhalt) {
  const char* p = inhalt.data();
  std::size_t rest = inhalt.size();
  while (rest > 0) {
    ssize_t n = ::write(fd, p, rest);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    rest -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool datei_existiert(std::string_view windows_pfad) {
  std::error_code ec;
  return fs::is_regular_file(host_pfad(windows_pfad), ec);
}

bool ordner_existiert(std::string_view windows_pfad) {
  std::error_code ec;
  return fs::is_directory(host_pfad(windows_pfad), ec);
}

Erfolg erstelle_ordner(std::string_view windows_pfad, bool mit_uebergeordneten) {
  const fs::path p = host_pfad(windows_pfad);
  std::error_code ec;
  // An existing folder is success before anything is created.
  if (fs::is_directory(p, ec)) return {};
  if (mit_uebergeordneten) {
    fs::create_directories(p, ec);
  } else {
    fs::create_directory(p, ec);
  }
  // When no error code is set but the path is still no folder, EEXIST is reported.
  if (ec || !fs::is_directory(p)) {
    const int e = ec ? ec.value() : EEXIST;
    return misslungen("Der Ordner " + std::string(windows_pfad) + " konnte nicht angelegt werden. ",
                      e);
  }
  return {};
}

namespace {

// Writes `ziel` as schreibe_host_datei_atomar does; a failure names the file
// as `gezeigt` (program text).
Erfolg schreibe_atomar(const fs::path& ziel, std::string_view inhalt, const std::string& gezeigt) {
  // The temporary file lies in the target's own folder ("." for a bare name), so the rename stays
  // within one file system.
  const fs::path ordner = ziel.has_parent_path() ? ziel.parent_path() : fs::path(".");
  const std::string kopf = "Die Datei " + gezeigt + " konnte nicht geschrieben werden. ";

  std::error_code ec;
  // A folder under the target name fails with EISDIR before any temporary file exists.
  if (fs::is_directory(ziel, ec)) return misslungen(kopf, EISDIR);

  // A hidden name beside the target; appended piece by piece, because GCC 12
  // at -O3 warns falsely (-Wrestrict) about "." + std::string&&.
  std::string name = ".";
  name += ziel.filename().string();
  name += ".neu-XXXXXX";
  std::string vorlage = (ordner / name).string();
  // mkstemp creates the file exclusively and writes the chosen name into vorlage: "a.txt" gets
  // ".a.txt.neu-" plus six characters, the name later used for rename or unlink.
  int fd = ::mkstemp(vorlage.data());
  if (fd < 0) return misslungen(kopf, errno);

  // The new file gets the rights of the file it replaces, else the usual ones.
  struct stat alt {};
  mode_t rechte = 0644;
  // Only the permission bits of the old file are copied; mkstemp creates with 0600, hence the
  // fchmod in either case.
  if (::stat(ziel.c_str(), &alt) == 0) rechte = alt.st_mode & 07777;
  int fehler = 0;
  // Rights, content and fsync come before the rename, so the rename publishes complete data; errno
  // is taken straight after the failing call.
  if (::fchmod(fd, rechte) != 0 || !schreibe_alles(fd, inhalt) || ::fsync(fd) != 0) fehler = errno;
  // A close error counts only when nothing failed before, so the first reason is reported.
  if (::close(fd) != 0 && fehler == 0) fehler = errno;
  if (fehler == 0 && ::rename(vorlage.c_str(), ziel.c_str()) != 0) fehler = errno;
  // On any failure the temporary file is removed and the target is left untouched.
  if (fehler != 0) {
    ::unlink(vorlage.c_str());
    return misslungen(kopf, fehler);
  }
  // Make the rename itself durable.
  int dfd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY);
  // A failed folder fsync is ignored; the write still counts as done.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace

Erfolg schreibe_datei_atomar(std::string_view windows_pfad, std::string_view inhalt) {
  // The message names the path as the office knows it, not the host folder.
  return schreibe_atomar(host_pfad(windows_pfad), inhalt, std::string(windows_pfad));
}

Erfolg schreibe_host_datei_atomar(const fs::path& ziel, std::string_view inhalt) {
  return schreibe_atomar(ziel, inhalt, anzeige(ziel));
}

std::optional<std::string> lies_datei(std::string_view windows_pfad) {
  const fs::path p = host_pfad(windows_pfad);
  std::error_code ec;
  // Folders and missing paths give nullopt; an empty file gives an empty string.
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string inhalt((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return inhalt;
}

std::optional<std::string> lies_anfang(std::string_view windows_pfad, std::size_t hoechstens) {
  const fs::path p = host_pfad(windows_pfad);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // The buffer is trimmed to what was read: a 100-byte file with hoechstens 512 gives 100 bytes,
  // since reaching the end sets failbit, not badbit.
  std::string inhalt(hoechstens, '\0');
  in.read(inhalt.data(), static_cast<std::streamsize>(hoechstens));
  if (in.bad()) return std::nullopt;
  inhalt.resize(static_cast<std::size_t>(in.gcount()));
  return inhalt;
}

Erfolg lege_datei_an(std::string_view windows_pfad) {
  const fs::path p = host_pfad(windows_pfad);
  // O_CREAT without O_TRUNC or O_EXCL opens an existing file and leaves its content as it is.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;  // before the message is built
    return misslungen("Die Datei " + std::string(windows_pfad) + " konnte nicht angelegt werden. ",
                      e);
  }
  ::close(fd);
  return {};
}

std::optional<std::uintmax_t> dateigroesse(std::string_view windows_pfad) {
  std::error_code ec;
  // file_size fails for folders as well, so they give nullopt.
  const std::uintmax_t n = fs::file_size(host_pfad(windows_pfad), ec);
  if (ec) return std::nullopt;
  return n;
}

Erfolg schreibe_an_ort(std::string_view windows_pfad, std::string_view inhalt) {
  const fs::path p = host_pfad(windows_pfad);
  const std::string kopf =
      "Die Datei " + std::string(windows_pfad) + " konnte nicht geschrieben werden. ";
  // Neither O_CREAT nor O_TRUNC: a missing file fails with ENOENT, which gives the kind Fehlt, and
  // writing 4 bytes over a 10-byte file leaves bytes 5 to 10 and the size of 10.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return misslungen(kopf, errno);
  int fehler = schreibe_alles(fd, inhalt) ? 0 : errno;
  if (::close(fd) != 0 && fehler == 0) fehler = errno;
  if (fehler != 0) return misslungen(kopf, fehler);
  return {};
}

}  // namespace plat::files
