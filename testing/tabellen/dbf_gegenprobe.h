// Test helper: a table as python3-dbf reads it, and the same canonical form
// as our engine reads it, so that a test can compare both (structure, record
// count, every value). The form is described in testing/tabellen/dbf_gegenprobe.py.
//
//   EXPECT_EQ(bt::test::dbf_python("lies", pfad), bt::test::dbf_kanonisch(pfad));
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/tables/arbeitsbereiche.h"
#include "testing/programme/programm_ausgabe.h"

namespace bt::test {

// Runs a command and returns what it prints; a failing run is a test failure.
inline std::string dbf_befehl(const std::string& cmd) {
  const Ausgabe a = fuehre_aus(cmd);
  if (a.status != 0) ADD_FAILURE() << cmd << " -> " << a.status << "\n" << a.aus;
  return a.aus;
}

// Runs testing/tabellen/dbf_gegenprobe.py BEFEHL PFAD [MEHR] with the system's python3.
inline std::string dbf_python(const std::string& befehl, const std::string& pfad,
                              const std::string& mehr = "") {
  return dbf_befehl("/usr/bin/python3 " BT_SOURCE_DIR "/testing/tabellen/dbf_gegenprobe.py " +
                    befehl + " '" + pfad + "' " + mehr + " 2>&1");
}

// Runs testing/tabellen/dbf_gegenprobe.pl BEFEHL PFAD with Perl's XBase module.
inline std::string dbf_perl(const std::string& befehl, const std::string& pfad) {
  return dbf_befehl("/usr/bin/perl " BT_SOURCE_DIR "/testing/tabellen/dbf_gegenprobe.pl " + befehl +
                    " '" + pfad + "' 2>&1");
}

inline std::string dbf_hex(const std::string& s) {
  static const char* z = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += z[c >> 4];
    h += z[c & 15];
  }
  return h;
}

// The canonical form of a table as this engine reads it (moves the table).
inline std::string dbf_kanonisch(plat::tables::Tabelle& t) {
  std::ostringstream o;
  for (int i = 1; i <= t.feld_anzahl(); ++i)
    o << "# " << t.feld_name(i) << ' ' << t.feld_typ(i) << ' ' << t.feld_laenge(i) << ' '
      << t.feld_dezimalen(i) << '\n';
  o << "# " << t.anzahl() << " Saetze\n";
  for (long r = 1; r <= t.anzahl(); ++r) {
    t.gehe_zu(r);
    if (t.geloescht()) o << '*';
    for (int i = 1; i <= t.feld_anzahl(); ++i) {
      if (i > 1) o << '|';
      const plat::rt::Value v = t.lese(i);
      switch (t.feld_typ(i)) {
        case 'C':
        case 'M':
          o << dbf_hex(v.text());
          break;
        case 'N': {
          char b[64];
          std::snprintf(b, sizeof b, "%.2f", v.zahl());
          o << b;
          break;
        }
        case 'D': {
          const auto d = v.datum();
          if (d.leer()) {
            o << "leer";
          } else {
            const std::string s = d.dtos();
            o << s.substr(0, 4) << '-' << s.substr(4, 2) << '-' << s.substr(6, 2);
          }
          break;
        }
        case 'L':
          o << (v.logisch() ? 'T' : 'F');
          break;
        default:
          o << '?';
      }
    }
    o << '\n';
  }
  return o.str();
}

// The same for a table file, opened outside the work areas.
inline std::string dbf_kanonisch(const std::string& pfad) {
  auto t = plat::tables::oeffne_datei(pfad);
  return dbf_kanonisch(*t);
}

}  // namespace bt::test
