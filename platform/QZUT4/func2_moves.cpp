// Bit and character moves of the geometry library.
#include <algorithm>
#include <cstring>

#include "qzut4.h"
#include "sysrt.h"

// Moves, compares and blank-pads characters by explicit lengths, with no search for a terminating
// zero; bit setting is passed on unchanged.
extern "C" void C_func2_zsetb(void* word, int bit, int value, int halfwords) {
  // One bit numbering for the whole host: the system library's.
  SYS_mem_zsetb(word, bit, value, halfwords);
}

extern "C" void C_func2_zmovec(char* dst, int dpos, int dend, const char* src, int spos, int send) {
  if (dst == nullptr || src == nullptr || dpos < 1 || spos < 1 || dend < dpos || send < spos) return;
  // Positions are 1-based and inclusive, and the shorter range sets the count: dpos 3, dend 10,
  // spos 1, send 4 moves 4 characters to offsets 2 to 5.
  const std::size_t n = std::min(static_cast<std::size_t>(dend - dpos) + 1, static_cast<std::size_t>(send - spos) + 1);
  std::memmove(dst + (dpos - 1), src + (spos - 1), n);
}

extern "C" int C_func2_zcompc(const char* a, const char* b, int n) {
  if (n <= 0) return 1;
  if (a == nullptr || b == nullptr) return 0;
  return std::memcmp(a, b, static_cast<std::size_t>(n)) == 0 ? 1 : 0;
}

extern "C" void C_func2_txtcpy(char* field, int width, const char* text, int len) {
  if (field == nullptr || width <= 0) return;
  const int n = (text == nullptr || len < 0) ? 0 : std::min(len, width);
  if (n > 0) std::memmove(field, text, static_cast<std::size_t>(n));
  // Text of 3 in a field of 8 gets 5 blanks; null text or a negative len blanks the whole field.
  std::memset(field + n, ' ', static_cast<std::size_t>(width - n));
}
