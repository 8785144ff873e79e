// Records a pattern element in the active model's pattern table: the entry
// (header index, pattern number | 1 << 16) goes into the first free entry
// or is appended; at most 125 entries (250 words). A missing table is
// stored through the model-header element store of the geometry library.
#include <algorithm>
#include <vector>

#include "QZVMI2/internal/mdlh.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API void C_merpl_stptrn(int pattern, const ElementPointer* element, int* status) {
  constexpr int kMaxWords = 250;
  int local = 0;
  int& s = status != nullptr ? *status : local;
  if (element == nullptr) {
    s = 1;
    return;
  }
  if (!vmi2::make_active_current()) {
    s = QZ_STORE_FULL;
    return;
  }
  s = 0;
  const std::int32_t entry[2] = {element->index,
                                 static_cast<std::int32_t>((static_cast<std::uint32_t>(pattern) & 0xFFFFu) | (1u << 16))};
  ElementPointer table{};
  if (C_meqry_getmdlh(3110, &table) != 0) {
    s = C_arfl_ptstelm(3110, entry, 2, &table);
    if (s == 0) C_merpl_setmdlh(3110, &table);
    return;
  }
  const int length = C_mgqry_getdleng(&table);
  const int n = std::min(length, kMaxWords);
  std::vector<std::int32_t> words(static_cast<std::size_t>(n));
  if (n > 0 && C_mgqry_retrve_l(&table, n, 0, words.data()) != 0) {
    s = 1;
    return;
  }
  for (int k = 0; k + 1 < n; k += 2) {
    if (words[static_cast<std::size_t>(k)] == 0) {
      words[static_cast<std::size_t>(k)] = entry[0];
      words[static_cast<std::size_t>(k) + 1] = entry[1];
      C_mgrpl_replce_l(&table, n, 0, words.data());
      return;
    }
  }
  if (n >= kMaxWords) {
    s = 1;
    return;
  }
  int index = 0;
  if (C_mgcrt_expdata(2, &table, 2, length, &index) != 0) {
    s = QZ_STORE_FULL;
    return;
  }
  C_mgrpl_replce_l(&table, 2, length, entry);
}
