// The caches of granted privilege checks and of found directories: 100
// entries in the order they were added, searched linearly from the oldest;
// when full, the oldest entry is dropped and the others move up by one.
//
// Workload: one search per check; a hit spares a host question.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace qz::drm {

template <class Entry>
class CheckCache {
 public:
  static constexpr std::size_t kEntries = 100;

  bool contains(const Entry& e) const {
    return std::find(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count_), e) !=
           entries_.begin() + static_cast<std::ptrdiff_t>(count_);
  }
  void add(const Entry& e) {
    if (count_ == kEntries) {
      std::move(entries_.begin() + 1, entries_.end(), entries_.begin());
      --count_;
    }
    entries_[count_++] = e;
  }
  // Count 0 and every entry zero.
  void clear() {
    entries_.fill(Entry{});
    count_ = 0;
  }
  std::size_t size() const { return count_; }

 private:
  std::array<Entry, kEntries> entries_{};
  std::size_t count_ = 0;  // entries in use (nFields)
};

}  // namespace qz::drm
