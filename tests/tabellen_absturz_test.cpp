// A kill -9 at any moment of a write leaves every table and memo file readable
// by python3-dbf, and the case table holds the old or the new state, never a
// mix. Each operation (the note appended to the case, FExport, SwapDB,
// DateiStruktur, the demo build) is killed before each write, flush and rename
// it makes, one after the other (strace's fault injection sends SIGKILL at the
// n-th call of a system call), and at random moments; python3-dbf then reads
// every table it left behind.
//
// A longer sweep of random moments: BT_ABSTURZ_ZUFALL=200 ctest -R TabellenAbsturz
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/tabellen/dbf_gegenprobe.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

// The calls before which the process is killed: every write, flush and rename.
const std::vector<std::string> kAufrufe = {"write",     "pwrite64", "writev",   "fdatasync",
                                           "fsync",     "rename",   "renameat", "renameat2",
                                           "ftruncate", "unlink",   "unlinkat"};

// Where an operation works: a data folder and drive C: below one folder.
struct Platz {
  fs::path wurzel;
  fs::path daten() const { return wurzel / "daten"; }
  fs::path c() const { return wurzel / "c"; }
};

struct Vorgang {
  std::string name;
  fs::path vorlage;  // the place as it is before the operation
  std::function<std::vector<std::string>(const Platz&)> befehl;
};

const std::string kRunner = BT_BINARY_DIR "/apps/docgen/docgen";

std::vector<std::string> runner(const Platz& p, const std::string& ausdruck) {
  return {kRunner, "--drive", "C=" + p.c().string(), "--data", p.daten().string(), "--case", "1001",
          "eval",  ausdruck};
}

pid_t starte(const std::vector<std::string>& argv) {
  std::vector<char*> a;
  a.reserve(argv.size() + 1);
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, a[0], &aktionen, nullptr, a.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&aktionen);
  return pid;
}

int warte(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool getoetet(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

std::vector<std::string> mit_strace(std::vector<std::string> argv,
                                    std::vector<std::string> optionen) {
  std::vector<std::string> v = {"/usr/bin/strace", "-f", "-qq"};
  v.insert(v.end(), optionen.begin(), optionen.end());
  v.emplace_back("--");
  v.insert(v.end(), argv.begin(), argv.end());
  return v;
}

Platz neuer_platz(const fs::path& vorlage, const fs::path& ziel) {
  fs::copy(vorlage, ziel, fs::copy_options::recursive);
  return Platz{ziel};
}

// The tables below a place as python3-dbf reads them, by path relative to it.
std::map<std::string, std::string> lies_alle(const std::vector<Platz>& plaetze) {
  std::string befehl = "/usr/bin/python3 " BT_SOURCE_DIR "/testing/tabellen/dbf_gegenprobe.py alle";
  for (const auto& p : plaetze) befehl += " '" + p.wurzel.string() + "'";
  std::istringstream aus(bt::test::dbf_befehl(befehl + " 2>&1"));
  std::map<std::string, std::string> tabellen;
  std::string zeile, pfad;
  while (std::getline(aus, zeile)) {
    if (zeile.rfind("## ", 0) == 0) {
      pfad = zeile.substr(3);
      tabellen[pfad];
    } else if (!pfad.empty()) {
      tabellen[pfad] += zeile + "\n";
    }
  }
  return tabellen;
}

std::map<std::string, std::string> tabellen_von(const std::map<std::string, std::string>& alle,
                                                const Platz& p) {
  std::map<std::string, std::string> t;
  const std::string vorne = p.wurzel.string() + "/";
  for (const auto& [pfad, inhalt] : alle)
    if (pfad.rfind(vorne, 0) == 0) t[pfad.substr(vorne.size())] = inhalt;
  return t;
}

// How often the operation makes each of the calls when it runs through.
std::map<std::string, int> zaehle(const Vorgang& v, const fs::path& ordner) {
  const Platz p = neuer_platz(v.vorlage, ordner);
  const std::string log = (ordner / "strace.log").string();
  std::string menge;
  for (const auto& a : kAufrufe) menge += (menge.empty() ? "" : ",") + a;
  const int status = warte(starte(mit_strace(v.befehl(p), {"-o", log, "-e", "trace=" + menge})));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << v.name;
  std::map<std::string, int> zahl;
  std::istringstream in(bt::test::lies_bytes(log));
  std::string zeile;
  while (std::getline(in, zeile)) {
    // "1234  pwrite64(3, ..." ; lines of an unfinished call end in "<unfinished ...>"
    std::istringstream z(zeile);
    std::string pid, aufruf;
    z >> pid >> aufruf;
    aufruf = aufruf.substr(0, aufruf.find('('));
    const bool bekannt = std::find(kAufrufe.begin(), kAufrufe.end(), aufruf) != kAufrufe.end();
    if (bekannt && zeile.find("resumed>") == std::string::npos) ++zahl[aufruf];
  }
  fs::remove(log);
  return zahl;
}

// Runs the jobs, at most `zugleich` at a time; returns each one's status.
std::vector<int> laufen_lassen(const std::vector<std::vector<std::string>>& jobs, int zugleich) {
  std::vector<int> status(jobs.size(), 0);
  std::map<pid_t, std::size_t> laufend;
  std::size_t naechster = 0;
  while (naechster < jobs.size() || !laufend.empty()) {
    while (naechster < jobs.size() && static_cast<int>(laufend.size()) < zugleich) {
      laufend[starte(jobs[naechster])] = naechster;
      ++naechster;
    }
    int s = 0;
    const pid_t fertig = ::waitpid(-1, &s, 0);
    if (fertig < 0) break;
    if (auto it = laufend.find(fertig); it != laufend.end()) {
      status[it->second] = s;
      laufend.erase(it);
    }
  }
  return status;
}

class TabellenAbsturz : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace fehlt (install-deps.sh)";
    // The demo data's tables and settings, without the form folder.
    quelle_ = dir_ / "quelle";
    fs::create_directories(quelle_);
    for (const char* n :
         {"auftrag.tabelle", "posten.tabelle", "adressen.tabelle", "einstellungen.ini"})
      fs::copy_file(fs::path(BT_SOURCE_DIR) / "demo/data" / n, quelle_ / n);
    vorlage_ = dir_ / "vorlage";
    fs::create_directories(vorlage_ / "c/DERA");
    ASSERT_EQ(baue_demo(quelle_, vorlage_ / "daten"), 0);
    // An earlier letter: writing a new one waits a second only after creating it.
    bt::test::schreibe_bytes((vorlage_ / "c/DERA/HTML_Brief.html").string(), "alt");
  }

  static int baue_demo(const fs::path& quelle, const fs::path& ziel) {
    const int s =
        warte(starte({BT_BINARY_DIR "/demo/demo_tabellen", quelle.string(), ziel.string()}));
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }

  // Kills the operation before each of its writes, flushes and renames and at
  // `zufall` random moments, each in a place of its own, and checks what every
  // kill left. `pruefe` gets the tables of one place (relative path -> what
  // python3-dbf reads), those of the place before and after a run through.
  using Pruefung = std::function<void(const std::map<std::string, std::string>& jetzt,
                                      const std::map<std::string, std::string>& vorher,
                                      const std::map<std::string, std::string>& nachher)>;

  void toete_ueberall(const Vorgang& v, int zufall, const Pruefung& pruefe) {
    SCOPED_TRACE(v.name);
    const fs::path arbeit = dir_ / v.name;
    fs::create_directories(arbeit);
    const Platz vorher = neuer_platz(v.vorlage, arbeit / "vorher");
    const Platz nachher = neuer_platz(v.vorlage, arbeit / "nachher");
    const auto anfang = Uhr::now();
    const int s = warte(starte(v.befehl(nachher)));
    const auto dauer = Uhr::now() - anfang;
    ASSERT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "the run through failed";

    std::vector<Platz> plaetze;
    std::vector<std::vector<std::string>> jobs;
    std::vector<std::string> stellen;
    for (const auto& [aufruf, anzahl] : zaehle(v, arbeit / "zaehlen")) {
      for (int n = 1; n <= anzahl; ++n) {
        plaetze.push_back(neuer_platz(v.vorlage, arbeit / ("k" + std::to_string(plaetze.size()))));
        jobs.push_back(
            mit_strace(v.befehl(plaetze.back()),
                       {"-o", "/dev/null", "-e", "trace=" + aufruf, "-e",
                        "inject=" + aufruf + ":signal=SIGKILL:when=" + std::to_string(n)}));
        stellen.push_back("vor " + aufruf + " Nr. " + std::to_string(n));
      }
    }
    const std::vector<int> status = laufen_lassen(jobs, 8);
    for (std::size_t i = 0; i < status.size(); ++i)
      EXPECT_TRUE(getoetet(status[i])) << stellen[i] << ": the kill did not come";

    // Random moments within the time a run through takes.
    if (const char* mehr = std::getenv("BT_ABSTURZ_ZUFALL")) zufall = std::atoi(mehr);
    std::mt19937 zufallszahl(std::random_device{}());
    const auto spanne = std::chrono::duration_cast<std::chrono::microseconds>(dauer).count();
    struct Opfer {
      pid_t pid;
      Uhr::time_point wann;
    };
    std::vector<Opfer> opfer;
    for (int k = 0; k < zufall; ++k) {
      plaetze.push_back(neuer_platz(v.vorlage, arbeit / ("z" + std::to_string(k))));
      const auto warten = std::chrono::microseconds(
          std::uniform_int_distribution<long>(0, std::max<long>(1, spanne))(zufallszahl));
      opfer.push_back({starte(v.befehl(plaetze.back())), Uhr::now() + warten});
      stellen.push_back("nach " + std::to_string(warten.count()) + " µs");
    }
    // All at once, each killed at its moment by its process id.
    std::vector<Opfer> der_reihe = opfer;
    std::sort(der_reihe.begin(), der_reihe.end(),
              [](const Opfer& a, const Opfer& b) { return a.wann < b.wann; });
    for (const Opfer& o : der_reihe) {
      std::this_thread::sleep_until(o.wann);
      ::kill(o.pid, SIGKILL);
    }
    for (const Opfer& o : opfer) warte(o.pid);

    std::cout << v.name << ": " << jobs.size() << " kills before a call, " << zufall
              << " at random moments\n";
    std::vector<Platz> alle = plaetze;
    alle.push_back(vorher);
    alle.push_back(nachher);
    const auto gelesen = lies_alle(alle);
    const auto t_vorher = tabellen_von(gelesen, vorher);
    const auto t_nachher = tabellen_von(gelesen, nachher);
    for (std::size_t i = 0; i < plaetze.size(); ++i) {
      SCOPED_TRACE(stellen[i]);
      const auto jetzt = tabellen_von(gelesen, plaetze[i]);
      for (const auto& [pfad, inhalt] : jetzt)
        EXPECT_EQ(inhalt.find("FEHLER"), std::string::npos) << pfad << ": " << inhalt;
      pruefe(jetzt, t_vorher, t_nachher);
    }
    if (!HasFailure()) fs::remove_all(arbeit);
  }

  // The case table (and the others in the data folder) hold the old or the new state.
  static void daten_alt_oder_neu(const std::map<std::string, std::string>& jetzt,
                                 const std::map<std::string, std::string>& vorher,
                                 const std::map<std::string, std::string>& nachher) {
    for (const char* t : {"daten/AUFTRAG.DBF", "daten/POSTEN.DBF", "daten/ADRESSEN.DBF"}) {
      ASSERT_TRUE(jetzt.count(t)) << t << " is gone";
      const std::string& j = jetzt.at(t);
      EXPECT_TRUE(j == vorher.at(t) || j == nachher.at(t)) << t << ":\n" << j;
    }
  }

  bt::test::TempOrdner dir_;
  fs::path quelle_, vorlage_;
};

TEST_F(TabellenAbsturz, TheNoteLeavesTheOldOrTheNewMemo) {
  const Vorgang v{"notiz", vorlage_, [](const Platz& p) {
                    return runner(p, "HTML_Brief_1(REPLICATE('x', 60), , , , , , 'Brief Absturz')");
                  }};
  toete_ueberall(v, 8, [](const auto& jetzt, const auto& vorher, const auto& nachher) {
    daten_alt_oder_neu(jetzt, vorher, nachher);
  });
}

// The same note into a case table in Windows-1252, as a host's table may be.
TEST_F(TabellenAbsturz, TheNoteIntoATableInAnotherCodePage) {
  const fs::path v1252 = dir_ / "vorlage1252";
  fs::copy(vorlage_, v1252, fs::copy_options::recursive);
  {
    namespace tb = plat::tables;
    const std::string alt = (v1252 / "daten/AUFTRAG.DBF").string();
    const std::string neu = (v1252 / "daten/NEU.DBF").string();
    auto quelle = tb::oeffne_datei(alt);
    tb::erzeuge_wie(*quelle, neu);
    std::string kopf = bt::test::lies_bytes(neu);
    kopf[29] = 0x03;  // Windows-1252
    bt::test::schreibe_bytes(neu, kopf);
    auto ziel = tb::oeffne_datei(neu, "", true);
    for (long r = 1; r <= quelle->anzahl(); ++r) {
      quelle->gehe_zu(r);
      ziel->anhaengen();
      for (int i = 1; i <= quelle->feld_anzahl(); ++i) ziel->schreibe(i, quelle->lese(i));
    }
    ziel->commit();
    ziel.reset();
    quelle.reset();
    fs::rename(v1252 / "daten/NEU.DBF", alt);
    fs::rename(v1252 / "daten/NEU.DBT", v1252 / "daten/AUFTRAG.DBT");
  }
  ASSERT_NE(bt::test::lies_bytes((v1252 / "daten/AUFTRAG.DBT").string())
                .find("Erstgespr\xE4"
                      "ch"),
            std::string::npos);  // "ä" as Windows-1252 stores it
  const Vorgang v{"notiz1252", v1252, [](const Platz& p) {
                    return runner(p, "HTML_Brief_1(REPLICATE('x', 60), , , , , , 'Brief Müller')");
                  }};
  toete_ueberall(v, 8, [](const auto& jetzt, const auto& vorher, const auto& nachher) {
    daten_alt_oder_neu(jetzt, vorher, nachher);
  });
}

TEST_F(TabellenAbsturz, FExportLeavesNoHalfStructureFile) {
  const Vorgang v{"fexport", vorlage_, [](const Platz& p) { return runner(p, "FExport()"); }};
  toete_ueberall(v, 6, [](const auto& jetzt, const auto& vorher, const auto& nachher) {
    daten_alt_oder_neu(jetzt, vorher, nachher);
    // Used unchanged by every later export: there or not, never half-made.
    const char* s = "c/DERA/FExSTRU_AUFTRAG.DBF";
    if (jetzt.count(s)) {
      EXPECT_EQ(jetzt.at(s), nachher.at(s));
    }
  });
}

TEST_F(TabellenAbsturz, SwapDBOverAnEarlierCopy) {
  // An earlier SwapDB left its table, with memos, to be replaced.
  const fs::path vorlage = dir_ / "vorlage_swap";
  fs::copy(vorlage_, vorlage, fs::copy_options::recursive);
  const Platz p{vorlage};
  ASSERT_EQ(warte(starte(runner(p, "SwapDB(1, 10, 'AUFTRAG', 'SWAP.DBF', 2)"))), 0);
  const Vorgang v{"swapdb", vorlage, [](const Platz& q) {
                    return runner(q, "SwapDB(1, 10, 'AUFTRAG', 'SWAP.DBF', 3)");
                  }};
  toete_ueberall(v, 6, [](const auto& jetzt, const auto& vorher, const auto& nachher) {
    daten_alt_oder_neu(jetzt, vorher, nachher);
    EXPECT_TRUE(jetzt.count("c/DERA/SWAP.DBF"));
  });
}

TEST_F(TabellenAbsturz, DateiStrukturWritesNoTable) {
  const Vorgang v{"dateistruktur", vorlage_,
                  [](const Platz& p) { return runner(p, "DateiStruktur(1)"); }};
  toete_ueberall(v, 3, [](const auto& jetzt, const auto& vorher, const auto& nachher) {
    daten_alt_oder_neu(jetzt, vorher, nachher);
  });
}

// The demo build over an earlier one: every table stays there and readable.
TEST_F(TabellenAbsturz, TheDemoBuildOverAnEarlierOne) {
  const fs::path quelle = quelle_;
  const Vorgang v{"demo", vorlage_, [quelle](const Platz& p) {
                    return std::vector<std::string>{BT_BINARY_DIR "/demo/demo_tabellen",
                                                    quelle.string(), p.daten().string()};
                  }};
  toete_ueberall(v, 6, [](const auto& jetzt, const auto&, const auto&) {
    for (const char* t : {"daten/AUFTRAG.DBF", "daten/POSTEN.DBF", "daten/ADRESSEN.DBF"})
      EXPECT_TRUE(jetzt.count(t)) << t << " is gone";
  });
}

}  // namespace
