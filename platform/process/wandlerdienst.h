// Talking to the converter service (scripts/starter/wandler_dienst.py): where it
// listens, whether it runs, and one request with its answer. The compiled
// LibreOffice launcher converts through it; the generator looks whether the
// service runs before it has it started.
//
// The service listens on an abstract local socket named after the user and its
// folder (device and inode). A request is one JSON line; the answer is text
// lines up to "ende CODE LIBREOFFICE_S WARTESCHLANGE_S":
//
//   wandler::Verbindung v(wandler::wandler_ordner());
//   if (v.offen()) {
//     const auto e = v.frage(wandler::umwandlungs_anfrage(argumente, ordner),
//                            [](std::string_view art, std::string_view text) { ... });
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::process::wandler {

// The codes of the answer's "ende" line, and what a caller makes of a service
// that is not there or stops answering.
enum class Code { Fertig = 0, Fehlgeschlagen = 1, Kalt = 2, NichtErreicht = 3 };

struct Ergebnis {
  Code code = Code::NichtErreicht;
  double libreoffice = 0;    // seconds LibreOffice worked on the request
  double warteschlange = 0;  // seconds it waited in the service's queue
};

// The service's folder: BT_WANDLER_ORDNER, else $XDG_CACHE_HOME (or ~/.cache)
// + "/bestattung/libreoffice".
std::string wandler_ordner();

// A string as a JSON string literal (bytes above 127 pass as they are).
std::string json_text(std::string_view text);
// {"auftrag": [ARGUMENTE...], "ordner": ORDNER}
std::string umwandlungs_anfrage(const std::vector<std::string>& argumente,
                                const std::string& ordner);

class Verbindung {
 public:
  // Connects to the service of `ordner`; offen() tells whether it is there.
  explicit Verbindung(const std::string& ordner);
  ~Verbindung();
  Verbindung(const Verbindung&) = delete;
  Verbindung& operator=(const Verbindung&) = delete;

  bool offen() const { return fd_ >= 0; }
  // Sends `anfrage` (one JSON line without its line end) and reads the answer;
  // every line but "warte" and "ende" goes to `zeile` (its first word and the
  // rest). NichtErreicht when the service ends or is silent for 30 s.
  Ergebnis frage(const std::string& anfrage,
                 const std::function<void(std::string_view art, std::string_view text)>& zeile);

 private:
  int fd_ = -1;
};

}  // namespace plat::process::wandler
