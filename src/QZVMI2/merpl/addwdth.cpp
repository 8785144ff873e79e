// Finds or adds a width in the active model's width table, for the
// line-width service. Two widths are the same within QZ_WIDTH_TOLERANCE; a
// free entry (width 0.0) is reused; otherwise the table grows by the new
// entry and up to nine free ones, to at most 239 entries.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QZVMI2/internal/mdlh.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

namespace {
constexpr int kMaxEntries = 239;

double width_at(const std::vector<std::int32_t>& words, std::size_t k) {
  double w;
  std::memcpy(&w, &words[3 * k + 1], sizeof w);
  return w;
}
}  // namespace

QZ_EXTERN_C QZ_API int C_merpl_addwdth(double width, int* index, int* count) {
  int local_index = 0, local_count = 0;
  int& idx = index != nullptr ? *index : local_index;
  int& cnt = count != nullptr ? *count : local_count;
  idx = 0;
  cnt = 0;
  if (!vmi2::make_active_current()) return 9;
  ElementPointer table{};
  int length = 0;
  int n_new = 1;
  int result = 0;
  if (C_meqry_qrywtbl(&table, &length) != 0) {
    const WidthTableEntry entry{0, width};
    result = C_merpl_putwtbl(1, &entry);
  } else {
    const std::vector<std::int32_t> words = vmi2::read_payload(table);
    const std::size_t n = words.size() / 3;
    std::size_t free_entry = n;
    for (std::size_t k = 0; k < n; ++k) {
      const double w = width_at(words, k);
      if (std::fabs(width - w) < QZ_WIDTH_TOLERANCE) {
        idx = static_cast<int>(k) + 1;
        cnt = words[3 * k];
        return 0;
      }
      if (w == 0.0 && free_entry == n) free_entry = k;
    }
    if (free_entry < n) {
      std::int32_t entry[3] = {0};
      std::memcpy(&entry[1], &width, sizeof width);
      C_mgrpl_replce_l(&table, 3, 3 * static_cast<int>(free_entry), entry);
      idx = static_cast<int>(free_entry) + 1;
      cnt = 0;
      return 0;
    }
    if (n >= kMaxEntries) return 1;
    n_new = static_cast<int>(n) + 1;
    std::vector<WidthTableEntry> entries(static_cast<std::size_t>(std::min(n_new + 9, kMaxEntries)), WidthTableEntry{0, 0.0});
    for (std::size_t k = 0; k < n; ++k) entries[k] = {words[3 * k], width_at(words, k)};
    entries[n] = {0, width};
    result = C_merpl_putwtbl(static_cast<int>(entries.size()), entries.data());
  }
  if (result == 0) {
    idx = n_new;
    cnt = 0;
  }
  return result;
}
