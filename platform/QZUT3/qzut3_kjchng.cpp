// Conversion between the single-byte form of a text and the two-byte cell
// form in which dimension texts of the double-byte code sets hold their
// numbers (a cell (0, c) for the single-byte character c).
//
// Workload: a few pieces of a dimension text per edit; linear in the length.
#include <cstddef>
#include <vector>

#include "qzut3.h"

extern "C" int C_func1_kjchng(int mode, char* text, int* length) {
  if ((mode != 0 && mode != 1 && mode != 2) || text == nullptr || length == nullptr || *length < 0) return 1;
  const std::size_t n = static_cast<std::size_t>(*length);
  if (mode == 1) {
    std::size_t out = 0, i = 0;
    for (; i + 1 < n; i += 2) {
      if (text[i] == 0) {
        text[out++] = text[i + 1];
      } else {
        text[out++] = text[i];
        text[out++] = text[i + 1];
      }
    }
    if (i < n) text[out++] = text[i];  // lone last byte
    *length = static_cast<int>(out);
    return 0;
  }
  const std::vector<char> in(text, text + n);
  for (std::size_t i = 0; i < n; ++i) {
    text[2 * i] = 0;
    text[2 * i + 1] = in[i];
  }
  *length = static_cast<int>(2 * n);
  return 0;
}
