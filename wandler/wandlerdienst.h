// Talking to the converter service (wandler/wandler_dienst.py): where it
// listens, whether one of our version runs, and one request with its answer.
// The compiled LibreOffice launcher converts through it; the generator looks
// whether the service runs before it has it started.
//
// The protocol is defined once, in wandler/protokoll.json; the build makes the
// names, codes and version this client uses from it (wandler/protokoll.h).
// The service listens on an abstract local socket named after the user and its
// folder (device and inode). A request is one JSON line carrying the caller's
// version; the answer is text lines, "version V" first, up to
// "ende CODE LIBREOFFICE_S WARTESCHLANGE_S":
//
//   wandler::Verbindung v(wandler::wandler_ordner());
//   if (v.offen()) {
//     const auto e = v.frage(wandler::umwandlungs_anfrage(argumente, ordner),
//                            [](std::string_view art, std::string_view text) { ... });
//     if (e.code == wandler::Code::AndereVersion) ...  // end it, start ours
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wandler {

// The codes of the answer's "ende" line (AndereVersion also for a service that
// does not name our version first), and what a caller makes of a service that
// is not there or stops answering.
enum class Code { Fertig = 0, Fehlgeschlagen = 1, Kalt = 2, AndereVersion = 3, NichtErreicht = -1 };

struct Ergebnis {
  Code code = Code::NichtErreicht;
  double libreoffice = 0;    // seconds LibreOffice worked on the request
  double warteschlange = 0;  // seconds it waited in the service's queue
};

// The version this client speaks: the protocol's and the program's.
std::string_view version();

// The service's folder, as absolute path: BT_WANDLER_ORDNER, else
// $XDG_CACHE_HOME (when set and not empty), else the home folder ($HOME when
// not empty, else the user's entry) + "/.cache"; then "/bestattung/libreoffice".
std::string wandler_ordner();

// A string as a JSON string literal (bytes above 127 pass as they are).
std::string json_text(std::string_view text);
// {"umwandeln": [ARGUMENTE...], "ordner": ORDNER, "version": V}
std::string umwandlungs_anfrage(const std::vector<std::string>& argumente,
                                const std::string& ordner);
// {"frage": FRAGE, "version": V} (status, bereit, ende, version)
std::string frage_anfrage(std::string_view frage);

// Whether a service of our version answers at `ordner` (within 5 s: the
// generator asks this on the clerk's way).
bool dienst_passt(const std::string& ordner);

class Verbindung {
 public:
  // Connects to the service of `ordner`; offen() tells whether it is there.
  // An answer that stays silent for `stille_sekunden` counts as none (0: the
  // protocol's answer time, 30 s; the service says "warte" every 5 s while it
  // works).
  explicit Verbindung(const std::string& ordner, int stille_sekunden = 0);
  ~Verbindung();
  Verbindung(const Verbindung&) = delete;
  Verbindung& operator=(const Verbindung&) = delete;

  bool offen() const { return fd_ >= 0; }
  // Sends `anfrage` (one JSON line without its line end) and reads the answer;
  // every line but "version", "warte" and "ende" goes to `zeile` (its first
  // word and the rest). AndereVersion when the answer does not begin with our
  // version (unless `version_pruefen` is false: a status or an end is asked of
  // any version); NichtErreicht when the service ends or is silent too long.
  Ergebnis frage(const std::string& anfrage,
                 const std::function<void(std::string_view art, std::string_view text)>& zeile,
                 bool version_pruefen = true);

 private:
  int fd_ = -1;
};

}  // namespace wandler
