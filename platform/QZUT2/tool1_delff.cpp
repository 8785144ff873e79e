// Removal of the value markers from a dimension text, in single bytes or in
// two-byte cells.
//
// Workload: one text of at most 512 bytes per call; linear in its length.
#include <algorithm>
#include <cstddef>

#include "qzut2.h"

namespace {

constexpr unsigned char kMarker = 255;

bool my_two_byte_cells(int form, int kind) {
  return form == 4 && (kind == 11 || kind == 13 || kind == 15);
}

}  // namespace

extern "C" void C_tool1_delff(int form, int kind, int* length, char* text) {
  if ((form != 2 && form != 4) || length == nullptr || text == nullptr || *length < 1) return;
  const int n = *length;
  const int unit = my_two_byte_cells(form, kind) ? 2 : 1;
  int out = 0;
  int i = 0;
  for (; i + unit <= n; i += unit) {
    if (static_cast<unsigned char>(text[i + unit - 1]) == kMarker) continue;
    std::copy(text + i, text + i + unit, text + out);
    out += unit;
  }
  for (; i < n; ++i) text[out++] = text[i];  // a lone last byte of a cell text
  *length = out;
}
