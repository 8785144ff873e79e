// Field layouts and character checks of drawing names (see name_fields.h).
#include "QZDRM1/internal/name_fields.h"

#include <cstring>

#include "qznls.h"

namespace qz::drm {

NameLayout os_directory_layout() {
  NameLayout l;
  l.lengths[0] = kNameWidth;
  l.codes.fill(' ');
  l.codes[0] = 'P';
  l.codes[1] = 'N';
  return l;
}

bool plain_characters(int length, const char* text) {
  if (length < 1 || text == nullptr) return false;
  for (int i = 0; i < length; ++i) {
    // The unsigned cast matters: with a signed char, bytes from 0x80 up would be negative and fail
    // the test against 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || NLS_code_sjischk(c) != 0) return false;
  }
  return true;
}

std::array<int, kMaxFields> used_fields(const NameLayout& layout, int& count, bool& fills_name) {
  std::array<int, kMaxFields> used{};
  count = 0;
  int sum = 0;
  for (int i = 0; i < kMaxFields; ++i) {
    const int n = layout.lengths[static_cast<std::size_t>(i)];
    if (n > 0) {
      used[static_cast<std::size_t>(count++)] = n;
      sum += n;
    }
  }
  // Lengths 8, 0, 12 and then zeros give used fields 8 and 12, count 2 and sum 20, so the name is
  // filled. A layout without fields never fills it.
  fills_name = count > 0 && sum == kNameWidth;
  return used;
}

}  // namespace qz::drm
