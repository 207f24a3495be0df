// Test helper: a fresh temporary folder of its own, removed with everything in
// it (also after a test took away write or search rights inside it).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bt::test {

class TempOrdner {
 public:
  TempOrdner() {
    std::string muster = (std::filesystem::temp_directory_path() / "bt-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, returning null on failure.
    const char* p = ::mkdtemp(muster.data());
    // On failure pfad_ stays empty and the destructor removes nothing.
    pfad_ = p ? p : "";
  }
  ~TempOrdner() {
    namespace fs = std::filesystem;
    if (pfad_.empty()) return;
    std::error_code ec;
    // Owner rights go back onto the root first and onto each subfolder as it is visited, before
    // increment descends into it. This lets remove_all list and delete what a test made
    // unreadable. Errors land in ec and end the walk instead of throwing.
    fs::permissions(pfad_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(pfad_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(pfad_, ec);
  }
  TempOrdner(const TempOrdner&) = delete;
  TempOrdner& operator=(const TempOrdner&) = delete;

  // Joins with a plain slash, e.g. ordner / "a.txt" gives pfad_ + "/a.txt".
  std::string operator/(const std::string& name) const { return pfad_ + "/" + name; }
  const std::string& pfad() const { return pfad_; }

 private:
  std::string pfad_;
};

// The whole file as bytes; a file that cannot be opened gives an empty string.
inline std::string lies_bytes(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void schreibe_bytes(const std::string& pfad, const std::string& b) {
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f << b;
}

}  // namespace bt::test
