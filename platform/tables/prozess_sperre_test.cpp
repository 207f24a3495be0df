// A lock held by one process keeps a second process out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/tables/arbeitsbereiche.h"
#include "platform/tables/struktur.h"
#include "testing/dateien/temp_ordner.h"

namespace plat::tables {
namespace {

TEST(ProzessSperre, ALockHeldByOneProcessKeepsAnotherOut) {
  bt::test::TempOrdner dir;
  const std::string pfad = dir / "fall.dbf";
  erzeuge_tabelle(pfad, {{"name", 'C', 10, 0}});
  {
    auto t = oeffne_datei(pfad);
    t->anhaengen();
    t->anhaengen();
    t->commit();
  }
  int zum_kind[2], zum_vater[2];
  ASSERT_EQ(::pipe(zum_kind), 0);
  ASSERT_EQ(::pipe(zum_vater), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    char c = 'x';
    try {
      auto t = oeffne_datei(pfad);
      t->gehe_zu(1);
      c = t->sperre() ? 'g' : 'n';
      t->schreibe("name", rt::Value("Kind"));
      t->commit();
      (void)!::write(zum_vater[1], &c, 1);
      (void)!::read(zum_kind[0], &c, 1);  // hold the lock (and the table) until told
    } catch (...) {
      c = 'f';
      (void)!::write(zum_vater[1], &c, 1);
    }
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(zum_vater[0], &c, 1), 1);
  ASSERT_EQ(c, 'g');
  {
    auto t = oeffne_datei(pfad);
    t->gehe_zu(1);
    EXPECT_FALSE(t->sperre());
    t->gehe_zu(2);
    EXPECT_TRUE(t->sperre());
    EXPECT_THROW(oeffne_datei(pfad, "", true), TabellenFehler);  // in use by the other process
  }
  (void)!::write(zum_kind[1], "q", 1);
  int status = 0;
  ::waitpid(kind, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  auto t = oeffne_datei(pfad, "", true);  // the other process has ended: free again
  t->gehe_zu(1);
  EXPECT_TRUE(t->sperre());
  EXPECT_EQ(t->lese("name").text(), "Kind      ");
  for (int fd : {zum_kind[0], zum_kind[1], zum_vater[0], zum_vater[1]}) ::close(fd);
}

// Another program's flock on the table file, held in a child process until
// the holder ends. `art` is LOCK_SH or LOCK_EX; ergebnis() tells whether the
// child got it.
class FremdeNutzung {
 public:
  FremdeNutzung(const std::string& pfad, int art) {
    if (::pipe(zum_kind_) != 0 || ::pipe(zum_vater_) != 0) return;
    kind_ = ::fork();
    if (kind_ == 0) {
      const int fd = ::open(pfad.c_str(), O_RDWR);
      char c = fd >= 0 && ::flock(fd, art | LOCK_NB) == 0 ? 'g' : 'n';
      (void)!::write(zum_vater_[1], &c, 1);
      (void)!::read(zum_kind_[0], &c, 1);
      ::_exit(0);
    }
    if (::read(zum_vater_[0], &ergebnis_, 1) != 1) ergebnis_ = 'f';
  }
  ~FremdeNutzung() {
    (void)!::write(zum_kind_[1], "q", 1);
    if (kind_ > 0) ::waitpid(kind_, nullptr, 0);
    for (int fd : {zum_kind_[0], zum_kind_[1], zum_vater_[0], zum_vater_[1]}) ::close(fd);
  }
  FremdeNutzung(const FremdeNutzung&) = delete;
  FremdeNutzung& operator=(const FremdeNutzung&) = delete;
  bool bekommen() const { return ergebnis_ == 'g'; }

 private:
  int zum_kind_[2] = {-1, -1}, zum_vater_[2] = {-1, -1};
  pid_t kind_ = -1;
  char ergebnis_ = 0;
};

std::string fehler_beim_oeffnen(const std::string& pfad, bool exklusiv) {
  try {
    oeffne_datei(pfad, "", exklusiv);
  } catch (const TabellenFehler& e) {
    return e.utf8();
  }
  return "";
}

TEST(ProzessSperre, FlockOfAnotherProgramAndOursExcludeEachOther) {
  bt::test::TempOrdner dir;
  const std::string pfad = dir / "fall.dbf";
  erzeuge_tabelle(pfad, {{"name", 'C', 10, 0}});
  const std::string vorher = bt::test::lies_bytes(pfad);
  {
    // A host that opened the table exclusively keeps every open of ours out.
    FremdeNutzung host(pfad, LOCK_EX);
    ASSERT_TRUE(host.bekommen());
    EXPECT_EQ(fehler_beim_oeffnen(pfad, false),
              "Die Tabelle " + pfad + " ist von einem anderen Programm exklusiv geöffnet");
    EXPECT_EQ(fehler_beim_oeffnen(pfad, true),
              "Die Tabelle " + pfad + " ist in Gebrauch und lässt sich nicht exklusiv öffnen");
    EXPECT_THROW(erzeuge_tabelle(pfad, {{"neu", 'C', 5, 0}}), TabellenFehler);
    EXPECT_EQ(bt::test::lies_bytes(pfad), vorher);
  }
  {
    // A host sharing the table: shared opens go on, exclusive ones do not.
    FremdeNutzung host(pfad, LOCK_SH);
    ASSERT_TRUE(host.bekommen());
    EXPECT_EQ(fehler_beim_oeffnen(pfad, false), "");
    EXPECT_NE(fehler_beim_oeffnen(pfad, true), "");
  }
  {
    // Our shared open keeps another program's exclusive open out, not its shared one.
    auto t = oeffne_datei(pfad);
    EXPECT_FALSE(FremdeNutzung(pfad, LOCK_EX).bekommen());
    EXPECT_TRUE(FremdeNutzung(pfad, LOCK_SH).bekommen());
  }
  {
    auto t = oeffne_datei(pfad, "", true);
    EXPECT_FALSE(FremdeNutzung(pfad, LOCK_SH).bekommen());
  }
  EXPECT_TRUE(FremdeNutzung(pfad, LOCK_EX).bekommen());  // all closed: free again
}

}  // namespace
}  // namespace plat::tables
