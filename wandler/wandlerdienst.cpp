/*
 * Implements the client side of the converter service: finding its folder, building the JSON
 * request lines, and one request with its answer over a local stream socket. wandler_ordner
 * resolves the folder from the environment. Verbindung turns that folder's device and inode plus
 * the user id into an abstract socket name, connects, and sets a receive timeout. frage then sends
 * one line and reads answer lines until "ende". dienst_passt combines both with the "version"
 * question under a 5 s limit; names, codes and the version all come from the generated
 * protokoll.h.
 */
#include "wandler/wandlerdienst.h"

#include <errno.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wandler/protokoll.h"

namespace wandler {

namespace {

namespace p = protokoll;

// How long the question for the version may take (it is answered at once).
constexpr int kVersionZeitlimitS = 5;

// The name is copied into a std::string because a string_view need not be zero-terminated; an
// unset variable and an empty one both come back as "".
std::string umgebung(std::string_view name) {
  const char* wert = std::getenv(std::string(name).c_str());
  return wert ? wert : "";
}

// The passwd entry is asked only when HOME is unset or empty; if that fails too the result is "",
// and wandler_ordner then yields "/.cache/" plus the cache subfolder.
std::string heimordner() {
  std::string heim = umgebung("HOME");
  if (heim.empty()) {
    if (const passwd* eintrag = ::getpwuid(::getuid()); eintrag && eintrag->pw_dir)
      heim = eintrag->pw_dir;
  }
  return heim;
}

// A relative path is joined to the working directory of the moment, e.g. "rel/w" in /tmp/x gives
// /tmp/x/rel/w, without normalising; if getcwd fails the path comes back unchanged.
std::string absolut(const std::string& pfad) {
  if (pfad.empty() || pfad.front() == '/') return pfad;
  char hier[PATH_MAX];
  if (!::getcwd(hier, sizeof hier)) return pfad;
  return std::string(hier) + "/" + pfad;
}

// send may write only part of the data, so the loop continues from the offset. MSG_NOSIGNAL turns
// a closed peer into an error return instead of a SIGPIPE that would end the process. EINTR
// retries, and 0 or any other error gives false.
bool schreibe_alles(int fd, const std::string& daten) {
  std::size_t gesendet = 0;
  while (gesendet < daten.size()) {
    const ssize_t n = ::send(fd, daten.data() + gesendet, daten.size() - gesendet, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    gesendet += static_cast<std::size_t>(n);
  }
  return true;
}

// Any number the protocol does not list also maps to Fehlgeschlagen, so an unknown code never
// reads as success.
Code code_von(int zahl) {
  switch (zahl) {
    case p::codes::kFertig:
      return Code::Fertig;
    case p::codes::kKalt:
      return Code::Kalt;
    case p::codes::kAndereVersion:
      return Code::AndereVersion;
    default:
      return Code::Fehlgeschlagen;
  }
}

}  // namespace

std::string_view version() { return p::kVersion; }

std::string wandler_ordner() {
  std::string ordner = umgebung(p::kOrdnerVariable);
  if (ordner.empty()) {
    std::string cache = umgebung("XDG_CACHE_HOME");
    if (cache.empty()) cache = heimordner() + "/.cache";
    ordner = cache + "/" + std::string(p::kOrdnerImCache);
  }
  return absolut(ordner);
}

std::string json_text(std::string_view text) {
  std::string r = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      r += '\\';
      r += c;
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      r += buf;
    } else {
      r += c;
    }
  }
  return r + "\"";
}

std::string umwandlungs_anfrage(const std::vector<std::string>& argumente,
                                const std::string& ordner) {
  // For {"--convert-to", "pdf"} and "/t" this gives {"umwandeln": ["--convert-to", "pdf"],
  // "ordner": "/t", "version": V}. An empty list gives "[]".
  std::string r = "{" + json_text(p::fragen::kUmwandeln) + ": [";
  for (std::size_t i = 0; i < argumente.size(); ++i) r += (i ? ", " : "") + json_text(argumente[i]);
  return r + "], \"ordner\": " + json_text(ordner) + ", \"version\": " + json_text(p::kVersion) +
         "}";
}

std::string frage_anfrage(std::string_view frage) {
  return "{\"frage\": " + json_text(frage) + ", \"version\": " + json_text(p::kVersion) + "}";
}

// All answer lines are dropped, and the result is true only when the first line names our version
// and "ende" carries the Fertig code.
bool dienst_passt(const std::string& ordner) {
  Verbindung v(ordner, kVersionZeitlimitS);
  return v.offen() &&
         v.frage(frage_anfrage(p::fragen::kVersion), [](std::string_view, std::string_view) {
          }).code == Code::Fertig;
}

// If the folder cannot be stat'ed, fd_ stays -1 and offen() is false, because the socket name
// depends on the folder's identity.
Verbindung::Verbindung(const std::string& ordner, int stille_sekunden) {
  struct stat st {};
  if (::stat(ordner.c_str(), &st) != 0) return;
  // 108 bytes is the Linux sun_path size. The name is the prefix, the uid, then st_dev and st_ino
  // in hex: uid 1000, device 0x803 and inode 0x1a2b give "PREFIX-1000-803-1a2b". A folder
  // recreated at the same path gets another name.
  char name[108];
  const int laenge = std::snprintf(
      name, sizeof name, "%.*s-%u-%llx-%llx", static_cast<int>(p::kAdresse.size()),
      p::kAdresse.data(), static_cast<unsigned>(::getuid()),
      static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // An abstract address: a zero byte, then the name (no terminator).
  std::memcpy(adresse.sun_path + 1, name, static_cast<std::size_t>(laenge));
  // Abstract names are matched over exactly this length, the leading zero byte plus the name, so
  // it must equal the length the service binds with.
  const auto groesse = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + laenge);
  // SOCK_CLOEXEC keeps the socket out of programs this process later execs.
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&adresse), groesse) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // With SO_RCVTIMEO, recv fails after that much silence. Each line the service sends, "warte"
  // included, restarts the wait.
  timeval stille{stille_sekunden > 0 ? stille_sekunden : p::kAntwortZeitlimitS, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &stille, sizeof stille);
}

Verbindung::~Verbindung() {
  if (fd_ >= 0) ::close(fd_);
}

Ergebnis Verbindung::frage(
    const std::string& anfrage,
    const std::function<void(std::string_view art, std::string_view text)>& zeile,
    bool version_pruefen) {
  // The default Ergebnis carries NichtErreicht, which is returned when there is no socket or the
  // request cannot be sent.
  Ergebnis e;
  if (fd_ < 0 || !schreibe_alles(fd_, anfrage + "\n")) return e;
  std::string gelesen;
  char puffer[4096];
  bool erste = true;
  for (;;) {
    // Every complete line in the buffer is handled before recv is called again, and an unfinished
    // tail waits in gelesen for more bytes.
    for (std::size_t ende; (ende = gelesen.find('\n')) != std::string::npos;) {
      const std::string z = gelesen.substr(0, ende);
      gelesen.erase(0, ende + 1);
      // The line is split at its first space. A line without a space gets rest "", so a bare
      // "ende" yields Fehlgeschlagen below.
      const std::size_t blank = z.find(' ');
      const std::string art = z.substr(0, blank);
      const std::string rest = blank == std::string::npos ? "" : z.substr(blank + 1);
      // A service of another version (one from before versions names none) has
      // done nothing for this request: it refuses what it does not know.
      if (erste && version_pruefen && (art != p::zeilen::kVersion || rest != p::kVersion)) {
        e.code = Code::AndereVersion;
        return e;
      }
      erste = false;
      if (art == p::zeilen::kEnde) {
        int code = p::codes::kFehlgeschlagen;
        // "ende 0 1.5 0.25" gives code 0, libreoffice 1.5 and warteschlange 0.25. If the code
        // cannot be read it is Fehlgeschlagen, and missing seconds stay 0.
        if (std::sscanf(rest.c_str(), "%d %lf %lf", &code, &e.libreoffice, &e.warteschlange) < 1)
          code = p::codes::kFehlgeschlagen;
        e.code = code_von(code);
        return e;
      }
      // "version" lines are dropped even when version_pruefen is false, and "warte" lines only
      // keep the timeout from expiring.
      if (art != p::zeilen::kWarte && art != p::zeilen::kVersion) zeile(art, rest);
    }
    const ssize_t n = ::recv(fd_, puffer, sizeof puffer, 0);
    if (n < 0 && errno == EINTR) continue;
    // n == 0 means the service closed the socket, and n < 0 includes the receive timeout. Both
    // return a fresh NichtErreicht.
    if (n <= 0) return Ergebnis{};  // ended, or silent too long
    gelesen.append(puffer, static_cast<std::size_t>(n));
  }
}

}  // namespace wandler
