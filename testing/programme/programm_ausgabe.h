// Test helper: runs a shell command and returns its exit status and standard
// output (standard error is left to the caller's redirection).
//
//   bt::test::Ausgabe a = bt::test::fuehre_aus("pdftotext '" + pdf + "' -");
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace bt::test {

struct Ausgabe {
  int status = -1;  // exit status, -1 when the command did not end normally
  std::string aus;
};

inline Ausgabe fuehre_aus(const std::string& befehl) {
  Ausgabe a;
  FILE* p = ::popen(befehl.c_str(), "r");
  if (!p) return a;
  char puffer[4096];
  std::size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, p)) > 0) a.aus.append(puffer, n);
  const int s = ::pclose(p);
  a.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return a;
}

// A path in single quotes for the shell.
inline std::string sh(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

}  // namespace bt::test
