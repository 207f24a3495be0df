// Wakes whoever waits for a file when the file system reports a change in its
// folder (Linux inotify): a file written and closed, renamed or moved in,
// created, or its times changed. A converter that renames its finished file
// onto the target wakes the waiter at once instead of at its next look.
//
//   plat::files::DateiWaechter waechter("C:\\DERA\\HTML_Brief.pdf");
//   while (!neu()) {
//     plat::process::uhr().warte_auf(waechter.fd(), 5);  // 50 ms at most
//     waechter.leeren();
//   }
//
// Where the folder cannot be watched (it does not exist, no inotify), fd() is
// -1 and the waiter just keeps looking at its intervals. The watchers share one
// inotify instance of the process: one waiter at a time (a second one is woken
// by the first one's changes too, or only at its next look).
#pragma once

#include <string_view>

namespace plat::files {

class DateiWaechter {
 public:
  // `windows_pfad`: the file (code page 850); its folder is watched.
  explicit DateiWaechter(std::string_view windows_pfad);
  ~DateiWaechter();
  DateiWaechter(const DateiWaechter&) = delete;
  DateiWaechter& operator=(const DateiWaechter&) = delete;

  // Readable when something happened since the last leeren(); -1: not watching.
  int fd() const { return fd_; }
  // Reads and forgets the changes reported so far.
  void leeren();

  // Sets up what the first watcher of the process would otherwise set up on the
  // way (the kernel takes its time over it); for a thread of its own ahead.
  static void vorbereiten();

 private:
  int fd_ = -1;
  int wd_ = -1;
};

}  // namespace plat::files
