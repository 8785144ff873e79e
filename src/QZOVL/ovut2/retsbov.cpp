// Reading one status set from the overlay drawing's stored item.
#include <cstring>

#include "QZOVL/internal/status_sets.h"
#include "qzovl.h"
#include "qzvmi1.h"

namespace sets = qz::ovl::sets;

namespace {
constexpr int kUnreadable = 2;

// The shift is done unsigned and masked, so a top byte of 0xC8 comes out as 200 and not as a
// negative number.
int16_t byte_of(std::int32_t w, int k) {
  return static_cast<int16_t>((static_cast<std::uint32_t>(w) >> (8 * k)) & 0xFFu);
}
}  // namespace

// The record is zeroed before anything else can fail, so each error return except the one for a
// null record leaves it with no rows.
QZ_EXTERN_C QZ_API int C_ovut2_retsbov(int set, OvStatusSet* record) {
  if (record == nullptr) return kUnreadable;
  std::memset(record, 0, sizeof *record);
  if (C_ovut2_chksetno(set) != 0) return kUnreadable;
  ElementPointer element{};
  if (C_meqry_getmdlh(sets::kListElement, &element) != 0 || element.index == 0) return kUnreadable;
  if (C_mgqry_getdlen(&element) == 0) return sets::kNotStored;
  sets::Words item;
  if (sets::read_item(element, item) != 0) return sets::kNoMemory;
  const sets::Slot slot = sets::find_slot(item.span(), set);
  if (slot.walk == sets::Walk::kBeyond) return sets::kNotStored;
  if (slot.walk == sets::Walk::kDamaged) return kUnreadable;
  // C_ovut2_rplsbov fills skipped set numbers with empty slots, so a slot can be found and still
  // hold no set.
  if (slot.count == 0) return sets::kNotStored;
  const auto words = item.span();
  record->count = static_cast<int16_t>(slot.count);
  // The head word carries the reserved value in its upper half and the row count in its lower
  // half: 0x00050003 means reserved 5 and 3 rows.
  record->reserved = static_cast<int16_t>(static_cast<std::uint32_t>(words[slot.head]) >> 16);
  for (int k = 0; k < slot.count; ++k) {
    const std::int32_t w = words[slot.head + 1 + static_cast<std::size_t>(k)];
    record->rows[k] = {byte_of(w, 0), byte_of(w, 1), byte_of(w, 2), byte_of(w, 3)};
  }
  return 0;
}
