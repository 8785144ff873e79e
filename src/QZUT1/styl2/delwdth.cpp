// Frees the width-table entry of a width that no element uses any more.
#include <array>
#include <cstring>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi2.h"
#include "width_table.h"

namespace s2 = qz::styl2;

QZ_EXTERN_C QZ_API int C_styl2_delwdth(double width) {
  if (C_mltmi_micrnt(MD.active()) != 0) return 9;
  ElementPointer table{};
  int count = 0;
  std::vector<WidthTableEntry> entries;
  const int r = s2::read_table(s2::kMaxEntries, table, count, entries);
  if (r != 0) return r;
  const int i = s2::find_width(entries, width);
  if (i < 0) return 2;
  if (entries[static_cast<std::size_t>(i)].count != 0) return 3;
  std::array<int32_t, 3> free_entry{};  // use count 0, width 0.0
  C_mgrpl_replce_l(&table, s2::kEntryWords, s2::kEntryWords * i, free_entry.data());
  return 0;
}
