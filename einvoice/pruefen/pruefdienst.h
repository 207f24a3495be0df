// The Java side of the invoice check as a child process: started once, fed one
// request line per invoice on its standard input, its answer read up to the
// line "ENDE" (protocol in Pruefdienst.java).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ergebnis/ergebnis.h"

namespace einvoice::pruefen {

class Dienst {
 public:
  // Starts `java -cp SAXON:DIENST Pruefdienst` and waits for its "BEREIT".
  static plat::Ergebnis<std::unique_ptr<Dienst>> starte(const std::filesystem::path& java,
                                                        const std::filesystem::path& saxon,
                                                        const std::filesystem::path& dienst);
  ~Dienst();  // closes its input and waits for it, killing it when it lingers
  Dienst(const Dienst&) = delete;
  Dienst& operator=(const Dienst&) = delete;

  // Sends one request, returns the answer's lines (without "ENDE"). A service
  // that dies or does not answer within `grenze` gives FehlerArt::Programm and
  // is unusable afterwards.
  plat::Ergebnis<std::vector<std::string>> frage(const std::string& zeile,
                                                 std::chrono::milliseconds grenze);

 private:
  Dienst() = default;
  plat::Ergebnis<std::string> lies_zeile(std::chrono::steady_clock::time_point bis);
  void beende();
  int pid_ = -1;
  int ein_ = -1;  // the service's standard input
  int aus_ = -1;  // its standard output
  std::string puffer_;
};

}  // namespace einvoice::pruefen
