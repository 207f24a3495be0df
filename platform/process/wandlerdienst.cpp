/*
 * Builds requests for the converter service and talks to it over a local stream socket.
 * wandler_ordner picks the service's folder. The Verbindung constructor names the socket after
 * that folder's device and inode and connects. frage then sends one request line and reads answer
 * lines until "ende". A failed connection leaves fd_ at -1, so frage returns NichtErreicht without
 * sending anything.
 */
#include "platform/process/wandlerdienst.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::process::wandler {

namespace {

// Used as the receive timeout: if the service sends nothing for this long, recv fails and frage
// gives up.
constexpr int kStilleSekunden = 30;  // the service says "warte" every 5 s

std::string umgebung(const char* name) {
  const char* wert = std::getenv(name);
  return wert ? wert : "";
}

bool schreibe_alles(int fd, const std::string& daten) {
  std::size_t gesendet = 0;
  while (gesendet < daten.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE. A short send
    // resends the rest. A zero or failed send, other than an interrupt, gives false.
    const ssize_t n = ::send(fd, daten.data() + gesendet, daten.size() - gesendet, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    gesendet += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string wandler_ordner() {
  std::string ordner = umgebung("BT_WANDLER_ORDNER");
  if (!ordner.empty()) return ordner;
  std::string cache = umgebung("XDG_CACHE_HOME");
  // With neither variable set and HOME=/home/u, the result is
  // /home/u/.cache/bestattung/libreoffice.
  if (cache.empty()) cache = umgebung("HOME") + "/.cache";
  return cache + "/bestattung/libreoffice";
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
  std::string r = "{\"auftrag\": [";
  // Arguments {"a", "b"} and folder "/x" give {"auftrag": ["a", "b"], "ordner": "/x"}.
  for (std::size_t i = 0; i < argumente.size(); ++i) r += (i ? ", " : "") + json_text(argumente[i]);
  return r + "], \"ordner\": " + json_text(ordner) + "}";
}

Verbindung::Verbindung(const std::string& ordner) {
  struct stat st {};
  // If the folder cannot be stat'ed, the connection stays closed.
  if (::stat(ordner.c_str(), &st) != 0) return;
  char name[108];
  const int laenge = std::snprintf(
      name, sizeof name, "bestattung-wandler-%u-%llx-%llx", static_cast<unsigned>(::getuid()),
      static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // An abstract address: a zero byte, then the name (no terminator).
  std::memcpy(adresse.sun_path + 1, name, static_cast<std::size_t>(laenge));
  // The length counts the leading zero byte and the name but no terminator, so the address is
  // exactly those bytes. sun_path[0] is already zero from the value-initialisation.
  const auto groesse = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + laenge);
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&adresse), groesse) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  timeval stille{kStilleSekunden, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &stille, sizeof stille);
}

Verbindung::~Verbindung() {
  if (fd_ >= 0) ::close(fd_);
}

Ergebnis Verbindung::frage(
    const std::string& anfrage,
    const std::function<void(std::string_view art, std::string_view text)>& zeile) {
  Ergebnis e;
  if (fd_ < 0 || !schreibe_alles(fd_, anfrage + "\n")) return e;
  std::string gelesen;
  char puffer[4096];
  for (;;) {
    for (std::size_t ende; (ende = gelesen.find('\n')) != std::string::npos;) {
      const std::string z = gelesen.substr(0, ende);
      gelesen.erase(0, ende + 1);
      const std::size_t blank = z.find(' ');
      const std::string art = z.substr(0, blank);
      const std::string rest = blank == std::string::npos ? "" : z.substr(blank + 1);
      if (art == "ende") {
        int code = 1;
        // A line such as "ende 0 12.5 0.3" gives Fertig with 12.5 and 0.3 seconds. If not even the
        // code parses, it stays 1. A code outside 0 to 2 also becomes Fehlgeschlagen.
        if (std::sscanf(rest.c_str(), "%d %lf %lf", &code, &e.libreoffice, &e.warteschlange) < 1)
          code = 1;
        e.code = code >= 0 && code <= 2 ? static_cast<Code>(code) : Code::Fehlgeschlagen;
        return e;
      }
      // "warte" lines only keep the connection within its receive timeout.
      if (art != "warte") zeile(art, rest);
    }
    const ssize_t n = ::recv(fd_, puffer, sizeof puffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Ergebnis{};  // ended, or silent too long
    gelesen.append(puffer, static_cast<std::size_t>(n));
  }
}

}  // namespace plat::process::wandler
