// Operating-system locks on table files (open-file-description locks, so two
// tables in one process exclude each other as two processes do).
//
// The use of a whole table is marked with flock, as hosts on Linux mark an
// exclusive open: LOCK_SH for a normal open, LOCK_EX for an exclusive one,
// never waiting. Record and header locks are byte locks beyond any real data,
// at the offsets Clipper-style engines use: a record's lock at kSatzBasis +
// record number, the header lock for appends at kSatzBasis itself; the use
// marker is repeated as a byte lock at kNutzung (shared or exclusive).
#pragma once

#include <sys/types.h>

namespace plat::tables::sperren {

inline constexpr off_t kSatzBasis = 1000000000;
inline constexpr off_t kKopf = kSatzBasis;
inline constexpr off_t kNutzung = 1000000000 - 1;

// Tries to take the lock on [start, start + laenge); false when another
// holder has a conflicting one. `exklusiv` takes a write lock, else a read lock.
[[nodiscard]] bool versuche(int fd, off_t start, off_t laenge, bool exklusiv);
// Takes the lock, waiting for other holders.
void warte(int fd, off_t start, off_t laenge, bool exklusiv);
void loese(int fd, off_t start, off_t laenge);

// Takes the flock use marker on the whole file without waiting: false when
// another holder's marker conflicts (an exclusive open elsewhere, or other
// users when `exklusiv`). A file system without flock counts as free.
[[nodiscard]] bool nutzung(int fd, bool exklusiv);

}  // namespace plat::tables::sperren
