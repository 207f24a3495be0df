// Recording launchers for tests of outside programs: small shell scripts
// written at the programs' real Windows paths inside the drive folder (or put
// first on PATH for host programs such as xdg-open). Each call records its
// arguments, as the program received them, in a file of its own.
//
//   bt::test::TempOrdner laufwerk;
//   plat::files::setze_laufwerk('C', laufwerk.pfad());
//   bt::test::Aufzeichnung rec(laufwerk / "aufrufe");
//   rec.installiere("C:\\Program Files\\LibreOffice\\program\\swriter.exe", "writer");
//   ... the code under test starts the program ...
//   auto aufrufe = rec.warte("writer", 1);   // [[ "--headless", ... ]]
//
// Programs started without waiting record a little later than the start
// returns: warte() waits (in real time, a few seconds at most) for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bt::test {

class Aufzeichnung {
 public:
  using Aufruf = std::vector<std::string>;  // argv[1..], UTF-8

  // Records go into `ordner` (host path; created).
  explicit Aufzeichnung(std::string ordner);
  ~Aufzeichnung();
  Aufzeichnung(const Aufzeichnung&) = delete;
  Aufzeichnung& operator=(const Aufzeichnung&) = delete;

  // Writes a recording launcher at the Windows path (folders created). The
  // shell lines `danach` run after the call is recorded ("sleep 0.3",
  // "exit 3", a file written).
  void installiere(std::string_view windows_pfad, const std::string& name,
                   const std::string& danach = "");
  // The same as a host program `name` in a folder put first on PATH for the
  // rest of the test process.
  void installiere_im_pfad(const std::string& name, const std::string& danach = "");

  // The calls recorded so far, in the order they were recorded.
  std::vector<Aufruf> aufrufe(const std::string& name) const;
  // Waits until at least `anzahl` calls of `name` are recorded (10 s at
  // most), then returns all of them.
  std::vector<Aufruf> warte(const std::string& name, std::size_t anzahl) const;

  // Forgets the calls recorded so far.
  void vergiss();

  const std::string& ordner() const { return ordner_; }

 private:
  void schreibe_skript(const std::string& host_pfad, const std::string& name,
                       const std::string& danach);
  std::string ordner_;
  std::string alter_pfad_;
  bool pfad_gesetzt_ = false;
};

}  // namespace bt::test
