// Width-table reading shared by the line-width services.
#include "width_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "qzvmi1.h"

namespace qz::styl2 {

// Unpacks the table's words into entries and searches them by width. Entries keep their table
// order, freed ones included, because callers turn a found position back into a word offset or
// entry number.
int read_table(int limit, ElementPointer& table, int& count, std::vector<WidthTableEntry>& entries) {
  int length = 0;
  const int r = C_meqry_qrywtbl(&table, &length);
  entries.clear();
  count = 0;
  if (r != 0) return r;
  count = static_cast<int>(static_cast<unsigned>(length) / kEntryWords);
  // Never past the table's own record, whatever its length word says.
  const int n = std::min({count, std::max(limit, 0), C_mgqry_getdleng(&table) / kEntryWords});
  std::vector<std::int32_t> words(static_cast<std::size_t>(n) * kEntryWords);
  // A failed read still returns 0, with entries empty but count set, so callers must not index
  // entries by count.
  if (n > 0 && C_mgqry_retrve_l(&table, n * kEntryWords, 0, words.data()) != 0) return 0;
  for (int i = 0; i < n; ++i) {
    WidthTableEntry e{};
    e.count = words[static_cast<std::size_t>(i) * kEntryWords];
    // Entry 0's double starts at byte 4, not 8-byte aligned, hence the memcpy.
    std::memcpy(&e.width, &words[static_cast<std::size_t>(i) * kEntryWords + 1], sizeof(double));
    entries.push_back(e);
  }
  return 0;
}

int find_width(const std::vector<WidthTableEntry>& entries, double width) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (std::fabs(entries[i].width - width) < QZ_WIDTH_TOLERANCE) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace qz::styl2
