/*
 * Writes recording launchers as shell scripts and reads back what they record. Each script writes
 * its arguments, each ended by a NUL byte, into a dot-named temporary file and then renames it to
 * `name.<nanoseconds>.<pid>` in the record folder, so a reader sees only finished records.
 * aufrufe() gathers a name's records and splits them at the NULs, and warte() polls it.
 * installiere_im_pfad() puts a `.bin` folder first on PATH once, and the destructor restores the
 * earlier PATH.
 */
#include "testing/programme/startaufzeichnung.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "platform/files/pfad.h"

namespace bt::test {
namespace fs = std::filesystem;

namespace {

// Single quotes for the shell.
std::string sh(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

}  // namespace

Aufzeichnung::Aufzeichnung(std::string ordner) : ordner_(std::move(ordner)) {
  fs::create_directories(ordner_);
}

Aufzeichnung::~Aufzeichnung() {
  if (pfad_gesetzt_) ::setenv("PATH", alter_pfad_.c_str(), 1);
}

void Aufzeichnung::schreibe_skript(const std::string& host_pfad, const std::string& name,
                                   const std::string& danach) {
  fs::create_directories(fs::path(host_pfad).parent_path());
  std::ofstream f(host_pfad, std::ios::trunc);
  f << "#!/bin/sh\n"
       "# Recording launcher of a test: writes its arguments, each ended by a NUL byte.\n"
       "ordner="
    << sh(ordner_) << "\n"
    << "tmp=\"$ordner/.$$.tmp\"\n"
       ": > \"$tmp\"\n"
       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$tmp\"; done\n"
       "mv \"$tmp\" \"$ordner/"
    << name << ".$(date +%s%N).$$\"\n"
    << danach << "\n";
  f.close();
  // Checking after close() also catches a failure when the buffered script is flushed.
  if (!f) throw std::runtime_error("recording launcher not written: " + host_pfad);
  ::chmod(host_pfad.c_str(), 0755);
}

void Aufzeichnung::installiere(std::string_view windows_pfad, const std::string& name,
                               const std::string& danach) {
  schreibe_skript(plat::files::host_pfad(windows_pfad).string(), name, danach);
}

void Aufzeichnung::installiere_im_pfad(const std::string& name, const std::string& danach) {
  const std::string bin = ordner_ + "/.bin";
  schreibe_skript(bin + "/" + name, name, danach);
  // PATH is changed only on the first call, so alter_pfad_ keeps the PATH from before and later
  // launchers share the same `.bin` folder.
  if (!pfad_gesetzt_) {
    const char* alt = std::getenv("PATH");
    alter_pfad_ = alt ? alt : "";
    pfad_gesetzt_ = true;
    ::setenv("PATH", (bin + ":" + alter_pfad_).c_str(), 1);
  }
}

std::vector<Aufzeichnung::Aufruf> Aufzeichnung::aufrufe(const std::string& name) const {
  std::vector<std::string> dateien;
  std::error_code ec;
  for (fs::directory_iterator it(ordner_, ec), ende; !ec && it != ende; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // Matching `name.` keeps "writer" from taking records of "writer2". The dot-named temporary
    // files only match a name that itself starts with a dot.
    if (n.size() > name.size() && n.compare(0, name.size() + 1, name + ".") == 0)
      dateien.push_back(n);
  }
  std::sort(dateien.begin(), dateien.end());  // by the time of recording
  std::vector<Aufruf> r;
  for (const std::string& d : dateien) {
    std::ifstream in(ordner_ + "/" + d, std::ios::binary);
    const std::string inhalt{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Aufruf a;
    std::size_t von = 0;
    // Bytes after the last NUL are dropped. An empty record file gives an empty Aufruf, which is a
    // call without arguments.
    for (std::size_t p; (p = inhalt.find('\0', von)) != std::string::npos; von = p + 1)
      a.push_back(inhalt.substr(von, p - von));
    r.push_back(std::move(a));
  }
  return r;
}

void Aufzeichnung::vergiss() {
  std::error_code ec;
  // Only regular files are removed, so the `.bin` folder and the launchers in it stay usable.
  for (fs::directory_iterator it(ordner_, ec), ende; !ec && it != ende; it.increment(ec))
    if (it->is_regular_file(ec)) fs::remove(it->path(), ec);
}

std::vector<Aufzeichnung::Aufruf> Aufzeichnung::warte(const std::string& name,
                                                      std::size_t anzahl) const {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    auto r = aufrufe(name);
    // The deadline is checked after reading, so the last read is returned even when it has fewer
    // than `anzahl` calls.
    if (r.size() >= anzahl || std::chrono::steady_clock::now() > ende) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace bt::test
