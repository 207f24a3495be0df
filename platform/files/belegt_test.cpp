/*
 * Tests in_benutzung on a file in a temporary folder mapped as drive C. The first test runs a
 * table of cases, each setting up one kind of use, checking the expected answer, then undoing it
 * and checking the file reads as free again. The second forks a child that holds a classic process
 * lock and synchronises with it through two pipes.
 */
#include "platform/files/belegt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/pfad.h"
#include "testing/dateien/temp_ordner.h"

namespace {

using namespace plat::files;

class BelegtTest : public ::testing::Test {
 protected:
  // Each test starts with the mapping reset, C pointing at the temporary folder, and an existing,
  // unlocked file in "DERA".
  void SetUp() override {
    vergiss_laufwerke();
    setze_laufwerk('C', ordner_.pfad());
    ::mkdir((ordner_ / "DERA").c_str(), 0755);
    bt::test::schreibe_bytes(datei(), "<HTML></HTML>");
  }
  void TearDown() override { vergiss_laufwerke(); }
  std::string datei() const { return ordner_ / "DERA/HTML_Brief.html"; }

  bt::test::TempOrdner ordner_;
};

// Locks one byte at `start` through the open file description, so another open of the same file in
// this very process conflicts with it, which lets a single-process test see a lock.
bool ofd_sperre(int fd, short art, off_t start) {
  struct flock f {};
  f.l_type = art;
  f.l_whence = SEEK_SET;
  f.l_start = start;
  f.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &f) == 0;
}

TEST_F(BelegtTest, LocksOfOtherOpensAndLibreOfficesLockFileCountAsInUse) {
  struct Fall {
    const char* was;
    std::function<int()> belege;  // returns an fd to close afterwards, or -1
    bool erwartet;
  };
  const std::vector<Fall> faelle = {
      {"nobody has it open", [] { return -1; }, false},
      {"open for reading without a lock", [&] { return ::open(datei().c_str(), O_RDONLY); }, false},
      {"read lock of another open",
       [&] {
         int fd = ::open(datei().c_str(), O_RDONLY);
         EXPECT_TRUE(ofd_sperre(fd, F_RDLCK, 0));
         return fd;
       },
       true},
      {"write lock far beyond the end (as the table engine locks records)",
       [&] {
         int fd = ::open(datei().c_str(), O_RDWR);
         EXPECT_TRUE(ofd_sperre(fd, F_WRLCK, 1000000000));
         return fd;
       },
       true},
      {"LibreOffice's lock file beside it",
       [&] {
         bt::test::schreibe_bytes(ordner_ / "DERA/.~lock.HTML_Brief.html#", "x,buero;");
         return -1;
       },
       true},
  };
  // After each case its fd is closed and any lock file removed (unlink of a missing file fails
  // harmlessly), so the next case starts from a free file.
  for (const auto& f : faelle) {
    const int fd = f.belege();
    // The lower-case spelling is the one under test; the follow-up check uses upper case.
    EXPECT_EQ(in_benutzung("c:\\dera\\HTML_Brief.html"), f.erwartet) << f.was;
    if (fd >= 0) ::close(fd);
    ::unlink((ordner_ / "DERA/.~lock.HTML_Brief.html#").c_str());
    EXPECT_FALSE(in_benutzung("C:\\DERA\\HTML_Brief.html")) << "after: " << f.was;
  }
  EXPECT_FALSE(in_benutzung("C:\\DERA\\HTML_Brief.pdf")) << "a missing file is not in use";
}

TEST_F(BelegtTest, ClassicLockOfAnotherProcessCountsAsInUse) {
  int bereit[2], ende[2];
  ASSERT_EQ(::pipe(bereit), 0);
  ASSERT_EQ(::pipe(ende), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  // The child takes a classic F_SETLK write lock; the zeroed l_start and l_len cover the whole
  // file. It reports 'j' or 'n' through the bereit pipe, then blocks reading ende until the parent
  // closes its write end.
  if (kind == 0) {
    ::close(bereit[0]);
    ::close(ende[1]);
    int fd = ::open(datei().c_str(), O_RDWR);
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    char c = ::fcntl(fd, F_SETLK, &f) == 0 ? 'j' : 'n';
    (void)!::write(bereit[1], &c, 1);
    (void)!::read(ende[0], &c, 1);  // until the parent closes its end
    ::_exit(0);
  }
  ::close(bereit[1]);
  ::close(ende[0]);
  char c = 0;
  // Waiting for the child's report keeps the check from running before the lock exists.
  ASSERT_EQ(::read(bereit[0], &c, 1), 1);
  ASSERT_EQ(c, 'j');
  EXPECT_TRUE(in_benutzung("C:\\DERA\\HTML_Brief.html"));
  ::close(ende[1]);
  ::waitpid(kind, nullptr, 0);
  ::close(bereit[0]);
  // Once the child has exited its classic lock is gone, so the file reads as free.
  EXPECT_FALSE(in_benutzung("C:\\DERA\\HTML_Brief.html"));
}

}  // namespace
