// Hands the width table's entries to a caller.
#include "qzut1.h"
#include "width_table.h"

namespace s2 = qz::styl2;

// Copies what read_table yields, so out needs room for n entries; a table larger than n returns 2,
// with count giving its whole size.
QZ_EXTERN_C QZ_API int C_styl2_getwtbl(int n, int* count, WidthTableEntry* out) {
  ElementPointer table{};
  int whole = 0;
  std::vector<WidthTableEntry> entries;
  const int r = s2::read_table(n, table, whole, entries);
  if (count != nullptr) *count = r == 0 ? whole : 0;
  if (r != 0) return r;
  if (out != nullptr) {
    for (std::size_t i = 0; i < entries.size(); ++i) out[i] = entries[i];
  }
  return whole > n ? 2 : 0;
}
