// Stores the width table of the active model from n entries (use count,
// width; 3 payload words each): created, grown or shortened to 3n words,
// each entry written over the table through the data-record replacement.
// Serves the line-width service and C_merpl_addwdth.
#include <cstring>
#include <vector>

#include "QZVMI2/internal/mdlh.h"
#include "QZVMI2/internal/tables.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_merpl_putwtbl(int n, const WidthTableEntry* entries) {
  if (!vmi2::make_active_current()) return 1;
  if (n < 0 || (n > 0 && entries == nullptr)) return 1;
  const std::int64_t words = 3 * std::int64_t{n};
  ElementPointer table{};
  if (vmi2::size_table(3120, words, false, table) != 0) return QZ_STORE_FULL;
  if (n == 0) return 0;
  std::vector<std::int32_t> payload = vmi2::read_payload(table);
  payload.resize(static_cast<std::size_t>(words), 0);
  for (int k = 0; k < n; ++k) {
    payload[3 * static_cast<std::size_t>(k)] = entries[k].count;
    std::memcpy(&payload[3 * static_cast<std::size_t>(k) + 1], &entries[k].width, sizeof(double));
  }
  C_mgrpl_replce_l(&table, static_cast<int>(words), 0, payload.data());
  return 0;
}
