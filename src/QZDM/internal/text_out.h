// A dimension text being written into a caller's field of fixed room: the
// value text services and the text composer append bytes through it, and
// what would lie past the room is dropped, so no piece ever runs past its
// field in DMTXT or in the caller's buffer.
//
// Appends are byte copies at the current length (C_func2_zmovec, 1-based).
//
// Workload: a few dozen appends per dimension text; all inline.
#pragma once

#include <algorithm>
#include <string_view>

#include "qzut4.h"

namespace qz::dm {

// Room of the value texts (the value pieces of DMTXT and the number texts).
inline constexpr int kValueTextRoom = 80;
// Room of the main suffix piece and of the composed text.
inline constexpr int kComposedRoom = 512;

// The number of characters of v's decimal text: its digits, and "-" in
// front when v is negative ("-305" has 4). The digit routine of the host
// writes the digits but gives no count, so the writers count them here.
inline int decimal_length(int v) {
  long long a = v;
  int n = 1;
  if (a < 0) {
    a = -a;
    ++n;
  }
  for (; a >= 10; a /= 10) ++n;
  return n;
}

class TextOut {
 public:
  // Writes from the first byte of buf, which holds `room` bytes.
  TextOut(char* buf, int room) : buf_(buf), room_(std::max(room, 0)) {}

  void put(char c) {
    if (len_ < room_) buf_[len_++] = c;
  }
  // Appends n bytes (n <= 0 appends nothing).
  void put(const char* s, int n) {
    const int k = std::clamp(n, 0, room_ - len_);
    if (k > 0) C_func2_zmovec(buf_, len_ + 1, len_ + k, s, 1, k);
    len_ += k;
  }
  void put(std::string_view s) { put(s.data(), static_cast<int>(s.size())); }
  // Appends n blanks.
  void blanks(int n) {
    for (int i = 0; i < n && len_ < room_; ++i) buf_[len_++] = ' ';
  }
  // Takes the last byte back (nothing when empty).
  void drop_last() {
    if (len_ > 0) --len_;
  }
  // Starts again from an empty text.
  void clear() { len_ = 0; }
  int length() const { return len_; }
  char last() const { return len_ > 0 ? buf_[len_ - 1] : '\0'; }

 private:
  char* buf_;
  int room_;
  int len_ = 0;
};

}  // namespace qz::dm
