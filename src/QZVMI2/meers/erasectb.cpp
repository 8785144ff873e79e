// Squeezes the free entries (first two characters blank) out of the second
// form of the active model's colour table (payload words from 30 on): the
// entries in use move down in order, the freed words are cleared and cut
// off (they become a free record). In overlay mode the overlay drawing is
// made active for the call. Workload: at most 1,000 entries.
#include <vector>

#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

namespace {

constexpr int kColourTable = 3100;  // type of the colour table
constexpr int kFirstEntry = 30;
constexpr int kMaxPayload = 1030;

// An entry is free when its first two characters are blanks.
bool free_entry(std::int32_t w) {
  const auto u = static_cast<std::uint32_t>(w);
  return (u & 0xFFu) == 0x20u && ((u >> 8) & 0xFFu) == 0x20u;
}

// The squeeze itself, on the current model. Status 0 done or nothing to
// do (no colour table, or the element the model header names for it is of
// another type), 1 table too long.
int squeeze() {
  ElementPointer table{};
  if (C_meqry_getmdlh(kColourTable, &table) != 0 || C_mgqry_getgt(&table) != kColourTable) return 0;
  const int length = C_mgqry_getdleng(&table);
  if (length < kFirstEntry) return 0;
  if (length > kMaxPayload) return 1;
  const int n = length - kFirstEntry;
  std::vector<std::int32_t> entries(static_cast<std::size_t>(n));
  if (n > 0 && C_mgqry_retrve_l(&table, n, kFirstEntry, entries.data()) != 0) return 0;
  std::vector<int> number(static_cast<std::size_t>(n), -1);
  int i = 0;
  for (int j = 0; j < n; ++j)
    if (!free_entry(entries[static_cast<std::size_t>(j)])) number[static_cast<std::size_t>(j)] = i++;
  if (i >= n) return 0;
  for (int j = 0; j < n; ++j) {
    const int to = number[static_cast<std::size_t>(j)];
    if (to != -1 && to != j) C_mgrpl_replce_l(&table, 1, kFirstEntry + to, &entries[static_cast<std::size_t>(j)]);
  }
  const std::vector<std::int32_t> zero(static_cast<std::size_t>(n - i), 0);
  C_mgrpl_replce_l(&table, n - i, kFirstEntry + i, zero.data());
  vmi2::shorten_record(C_mgqry_getdtptr(&table), length, kFirstEntry + i);
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_meers_erasectb(int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 0;
  const bool overlay = FKOVY2.word(3) == 1;
  const std::int32_t kept = MD.active();
  if (overlay && C_mltmi_miactv(FKOVY2.word(7)) != 0) {
    s = 1;
    return;
  }
  if (C_mltmi_micrnt(MD.active()) != 0) {
    s = 1;
  } else {
    C_mltmi_mistrv(1);
    C_mltmi_mitrvs(1, 0, 2);
    s = squeeze();
    C_mltmi_mistrv(2);
  }
  if (overlay) C_mltmi_miactv(kept);
}
