// The pieces of a loop that replaces placeholders in a text from the front:
// the text not yet final, kept at the end of a buffer so that its front can be
// rewritten in place; searches that remember their last answer while the text
// they rest on is unchanged; and the depth of values that are read again.
// Together they keep such a loop linear in the text and the number of
// placeholders. Used by the placeholder scan (abtastung.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace docgen::placeholders {

// The part of the text not yet final, kept at the end of a buffer so that the
// front can be rewritten in place.
class Rest {
 public:
  explicit Rest(std::string_view text) : buf_(text), anf_(0) {}

  const std::string& buf() const { return buf_; }
  std::size_t anf() const { return anf_; }
  std::size_t ende() const { return buf_.size(); }
  void vor(std::size_t bis) { anf_ = bis; }

  // Replaces buf[anf, bis) by `neu` and makes it the new front. Returns the
  // shift of all positions when the buffer had to grow at the front.
  std::size_t ersetze_vorn(std::size_t bis, std::string_view neu) {
    std::size_t verschub = 0;
    if (neu.size() > bis) {
      verschub = std::max(neu.size() - bis, buf_.size()) + 64;
      buf_.insert(0, verschub, '\0');
      bis += verschub;
    }
    anf_ = bis - neu.size();
    std::copy(neu.begin(), neu.end(), buf_.begin() + static_cast<std::ptrdiff_t>(anf_));
    return verschub;
  }

 private:
  std::string buf_;
  std::size_t anf_;
};

// A search for one pattern that remembers: no occurrence begins in
// [von, treffer), and one begins at treffer (npos: none up to the end).
class Sucher {
 public:
  explicit Sucher(std::string_view muster) : muster_(muster) {}
  std::string_view muster() const { return muster_; }

  std::size_t finde(const std::string& buf, std::size_t p) {
    if (von_ != std::string::npos && p <= treffer_) {
      if (p >= von_) return treffer_;
      // Only the part before `von` is new: look there, else the old answer holds.
      const std::string_view neu = std::string_view(buf).substr(p, von_ - p + muster_.size() - 1);
      const auto k = neu.find(muster_);
      if (k != std::string::npos) treffer_ = p + k;
    } else {
      treffer_ = buf.find(muster_, p);
    }
    von_ = p;
    return treffer_;
  }

  // Everything before `bis` was rewritten.
  void geschrieben(std::size_t bis) {
    if (von_ == std::string::npos) return;
    if (treffer_ != std::string::npos && treffer_ < bis) {
      von_ = std::string::npos;
    } else {
      von_ = std::max(von_, bis);
    }
  }

  void verschiebe(std::size_t d) {
    if (von_ != std::string::npos) von_ += d;
    if (treffer_ != std::string::npos) treffer_ += d;
  }

 private:
  std::string_view muster_;
  std::size_t von_ = std::string::npos;
  std::size_t treffer_ = std::string::npos;
};

// Depth of re-read values: a stack of rewritten regions [.., ende) with the
// depth of the values written there and where in the scanned text the
// placeholder stood whose value they are (for reports).
class Tiefen {
 public:
  struct Stand {
    int tiefe = 0;                             // 0: the scanned text itself
    std::size_t ursprung = std::string::npos;  // npos for the scanned text itself
  };
  Stand an(std::size_t p) {
    while (!stapel_.empty() && stapel_.back().ende <= p) stapel_.pop_back();
    return stapel_.empty() ? Stand{} : stapel_.back().stand;
  }
  void neu(std::size_t ende, Stand stand) {
    while (!stapel_.empty() && stapel_.back().ende <= ende) stapel_.pop_back();
    stapel_.push_back({ende, stand});
  }
  void verschiebe(std::size_t d) {
    for (auto& b : stapel_) b.ende += d;
  }

 private:
  struct Bereich {
    std::size_t ende;
    Stand stand;
  };
  std::vector<Bereich> stapel_;
};

}  // namespace docgen::placeholders
