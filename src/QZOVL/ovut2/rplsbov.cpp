// Writing one status set into the overlay drawing's stored item: the other
// slots keep their words, a set beyond the stored ones adds empty slots.
#include <algorithm>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "QZOVL/internal/status_sets.h"
#include "qzovl.h"
#include "qztypes.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace sets = qz::ovl::sets;

namespace {
constexpr std::size_t kMaxItemWords = 32766;  // an item's length fits its halfword

std::int32_t row_word(const OvStatusRow& r) {
  const auto b = [](int16_t v, int k) { return (static_cast<std::uint32_t>(v) & 0xFFu) << (8 * k); };
  return static_cast<std::int32_t>(b(r.member, 0) | b(r.priority, 1) | b(r.flags, 2) | b(r.zero, 3));
}

// Writes the record's slot (head word and rows) at out[0 ..].
void put_slot(std::span<std::int32_t> out, const OvStatusSet& record) {
  out[0] = static_cast<std::int32_t>((static_cast<std::uint32_t>(record.reserved) << 16) |
                                     static_cast<std::uint16_t>(record.count));
  for (int k = 0; k < record.count; ++k) out[1 + static_cast<std::size_t>(k)] = row_word(record.rows[k]);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_ovut2_rplsbov(int set, const OvStatusSet* record) {
  if (record == nullptr || C_ovut2_chksetno(set) != 0) return sets::kNotStored;
  if (record->count <= 0 || record->count > sets::kMaxRows) return sets::kNotStored;
  ElementPointer element{};
  if (C_meqry_getmdlh(sets::kListElement, &element) != 0 || element.index == 0) return sets::kNotStored;
  const std::size_t count = static_cast<std::size_t>(record->count);
  const std::size_t s = static_cast<std::size_t>(set);

  sets::Words old;
  if (C_mgqry_getd2ptr(&element) != 0 && sets::read_item(element, old) != 0) return sets::kNoMemory;
  const auto words = std::span<const std::int32_t>(old.span());

  // The new item: the old words before the slot, the slot, the words after.
  std::span<const std::int32_t> before, after;
  std::size_t empty = 0;  // empty slots added before the new one
  if (words.empty()) {
    empty = s - 1;
  } else {
    const int n = sets::slot_count(words);
    if (n < set) {
      // Keep the stored slots only (words past slot N belong to no set).
      const sets::Slot last = n == 0 ? sets::Slot{sets::Walk::kFound, 0, 0, 1} : sets::find_slot(words, n);
      if (last.walk != sets::Walk::kFound) return sets::kNotStored;
      before = words.first(last.end);
      empty = s - static_cast<std::size_t>(n) - 1;
    } else {
      const sets::Slot slot = sets::find_slot(words, set);
      if (slot.walk != sets::Walk::kFound) return sets::kNotStored;
      before = words.first(slot.head);
      after = words.subspan(slot.end);
    }
  }
  const std::size_t head = before.empty() ? 1 : before.size();
  const std::size_t length = head + empty + count + 1 + after.size();
  if (length > kMaxItemWords) return sets::kNotStored;
  sets::Words item(length);
  if (!item.ok()) return sets::kNoMemory;
  auto out = item.span();
  std::ranges::copy(before, out.begin());
  put_slot(out.subspan(head + empty), *record);
  std::ranges::copy(after, out.begin() + static_cast<std::ptrdiff_t>(head + empty + count + 1));
  if ((static_cast<std::uint32_t>(out[0]) & 0xFFFFu) < s) {
    out[0] = static_cast<std::int32_t>((static_cast<std::uint32_t>(out[0]) & 0xFFFF0000u) | s);
  }
  const int written = C_mgrpl_repadta(&element, 1, sets::kItem, static_cast<int>(length), out.data());
  if (written == QZ_STORE_FULL) return QZ_STORE_FULL;
  return written == 0 ? 0 : sets::kNotStored;
}
