// Runs the host runner `docgen` on the built demo data folder as users and
// scripts call it: without a shell, so that arguments pass as written, with
// standard output captured and standard error in a file of its own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace docgen::test {

inline std::string lies_datei(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Ergebnis {
  int rc = -1;
  std::string aus, fehler;
};

// `argumente` follow "docgen --data <demo data folder>". `programm` is the
// runner's executable (a copy under another name plays another host).
inline Ergebnis docgen(std::vector<std::string> argumente,
                       const std::filesystem::path& fehler_datei,
                       const std::string& daten = BT_BINARY_DIR "/demo/data",
                       const std::string& programm = BT_BINARY_DIR "/apps/docgen/docgen") {
  std::vector<std::string> alle = {programm, "--data", daten};
  alle.insert(alle.end(), argumente.begin(), argumente.end());
  std::vector<char*> argv;
  for (auto& a : alle) argv.push_back(a.data());
  argv.push_back(nullptr);

  int rohr[2];
  if (::pipe(rohr) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(rohr[1], 1);
    std::FILE* f = std::freopen(fehler_datei.c_str(), "w", stderr);
    (void)f;
    ::close(rohr[0]);
    ::close(rohr[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(rohr[1]);
  Ergebnis e;
  char buf[4096];
  for (ssize_t n; (n = ::read(rohr[0], buf, sizeof buf)) > 0;)
    e.aus.append(buf, static_cast<std::size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  e.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  e.fehler = lies_datei(fehler_datei);
  return e;
}

}  // namespace docgen::test
