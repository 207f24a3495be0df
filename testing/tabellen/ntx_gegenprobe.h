// Test helper: NTX files made for a table at test time, and what Perl XBase's
// index reader finds in them (testing/tabellen/ntx_gegenprobe.pl says how).
//
//   bt::test::ntx_schreiben(dbf, ntx, "UPPER(NAME)", "NAME");
//   EXPECT_EQ(bt::test::ntx_perl_suche(dbf, ntx, {"Abc"}), std::vector<long>{17});
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bt::test {

inline std::string ntx_perl(const std::string& argumente, const std::string& eingabe = "") {
  std::string cmd =
      "/usr/bin/perl " BT_SOURCE_DIR "/testing/tabellen/ntx_gegenprobe.pl " + argumente;
  std::string datei;
  if (!eingabe.empty()) {
    char muster[] = "/tmp/ntx-eingabe-XXXXXX";
    const int fd = ::mkstemp(muster);
    if (fd >= 0) ::close(fd);
    datei = muster;
    std::ofstream(datei, std::ios::binary) << eingabe;
    cmd += " < '" + datei + "'";
  }
  cmd += " 2>&1";
  std::string aus;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "popen failed";
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) aus.append(buf, n);
  const int rc = ::pclose(p);
  if (!datei.empty()) std::remove(datei.c_str());
  if (rc != 0)
    ADD_FAILURE() << cmd << " -> " << rc << "\n"
                  << aus << "(Perl XBase: apt-get install libdbd-xbase-perl)";
  return aus;
}

// Writes an NTX for `dbf` whose key is the stored bytes of `felder` (comma
// separated) and whose header names `ausdruck`; at most `max` keys a page
// (0: as many as fit).
inline void ntx_schreiben(const std::string& dbf, const std::string& ntx,
                          const std::string& ausdruck, const std::string& felder, int max = 0) {
  ntx_perl("schreibe '" + dbf + "' '" + ntx + "' '" + ausdruck + "' " + felder + " " +
           std::to_string(max));
}

inline std::vector<long> ntx_zahlen(const std::string& text) {
  std::vector<long> z;
  std::istringstream in(text);
  for (long n = 0; in >> n;) z.push_back(n);
  return z;
}

// Per key: the record Perl XBase finds (first in index order, not deleted), 0
// for none.
inline std::vector<long> ntx_perl_suche(const std::string& dbf, const std::string& ntx,
                                        const std::vector<std::string>& schluessel) {
  std::string eingabe;
  static const char* z = "0123456789abcdef";
  for (const auto& k : schluessel) {
    if (k.empty()) eingabe += '-';
    for (unsigned char c : k) {
      eingabe += z[c >> 4];
      eingabe += z[c & 15];
    }
    eingabe += '\n';
  }
  return ntx_zahlen(ntx_perl("suche '" + dbf + "' '" + ntx + "'", eingabe));
}

// The records that are not deleted, in Perl XBase's index order.
inline std::vector<long> ntx_perl_liste(const std::string& dbf, const std::string& ntx) {
  return ntx_zahlen(ntx_perl("liste '" + dbf + "' '" + ntx + "'"));
}

}  // namespace bt::test
