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
// -1 and the waiter just keeps looking at its intervals.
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

 private:
  int fd_ = -1;
};

}  // namespace plat::files
