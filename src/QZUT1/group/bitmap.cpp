// Bit operations and list bookkeeping over the selection-page chain.
#include "QZUT1/group/bitmap.h"

#include <bit>

#include "sysrt.h"

namespace qz::group {
namespace {

// The page holding slot s, or nullptr beyond the chain.
GroupBitPage* page_of(std::int32_t s) {
  GroupBitPage* p = &GPLIST;
  // Slots count from 1, so 6400 is still on the first page (6399 / 6400 = 0 steps) and 6401 takes
  // one step.
  for (std::int32_t k = (s - 1) / kSlotsPerPage; k > 0 && p != nullptr; --k) p = p->next;
  return p;
}

std::uint32_t* map_words(GroupBitPage* p, int map) { return p->bits + map * kWordsPerMap; }

}  // namespace

std::int32_t slot_of(const ElementPointer* e) {
  if (e == nullptr || e->index < 1) return 0;
  // Headers are 12 apart: index 1 gives slot 1, index 13 gives slot 2. An index between two
  // headers falls into the slot of the lower one.
  return (e->index - 1) / 12 + 1;
}

bool covered(std::int32_t s) {
  // The product is taken in 64 bits so that a large page count cannot overflow it.
  return s >= 1 && std::int64_t{s} <= std::int64_t{kSlotsPerPage} * GPCOM2.word(kPages);
}

bool test(int map, std::int32_t s) {
  if (!covered(s)) return false;
  GroupBitPage* p = page_of(s);
  if (p == nullptr) return false;
  const std::int32_t r = (s - 1) % kSlotsPerPage;
  const std::uint32_t w = map_words(p, map)[r / 32];
  // Slot 34 has r = 33: word 1, position 1, so the word is shifted right by 30.
  return ((w >> (31 - r % 32)) & 1u) != 0;
}

void put(int map, std::int32_t s, bool on) {
  if (!covered(s)) return;
  GroupBitPage* p = page_of(s);
  if (p == nullptr) return;
  const std::int32_t r = (s - 1) % kSlotsPerPage;
  SYS_mem_zsetb(&map_words(p, map)[r / 32], r % 32, on ? 1 : 0, 2);
}

std::int32_t next_set(int map, std::int32_t s) {
  // Slot s + 1 has zero-based position s, so s serves directly as the start of the search, and s =
  // 0 begins at the first slot.
  std::int32_t from = s;  // position of s; search from s + 1
  GroupBitPage* p = page_of(from + 1);
  std::int32_t base = ((from) / kSlotsPerPage) * kSlotsPerPage;  // slot before the page's first
  std::int32_t r = from % kSlotsPerPage;                          // first position to look at
  while (p != nullptr) {
    const std::uint32_t* words = map_words(p, map);
    for (std::int32_t wi = r / 32; wi < kWordsPerMap; ++wi) {
      std::uint32_t w = words[wi];
      // For s = 33 the mask in word 1 is 0x7FFFFFFF, which drops slot 33 itself. On later pages r
      // is 0 and the mask keeps the whole word.
      if (wi == r / 32) w &= (0xFFFFFFFFu >> (r % 32));  // drop the bits before position r
      if (w != 0) return base + wi * 32 + std::countl_zero(w) + 1;
    }
    p = p->next;
    base += kSlotsPerPage;
    r = 0;
  }
  return 0;
}

std::int32_t prev_set(int map, std::int32_t s) {
  if (s <= 1) return 0;
  const std::int32_t target = s - 1;  // highest slot to look at
  GroupBitPage* p = page_of(target);
  if (p == nullptr) {
    // Beyond the chain: start from the last page.
    p = &GPLIST;
    while (p->next != nullptr) p = p->next;
  }
  std::int32_t page_index = 0;
  for (GroupBitPage* q = &GPLIST; q != p; q = q->next) ++page_index;
  std::int32_t base = page_index * kSlotsPerPage;
  std::int32_t r = (target - 1) - base;  // last position to look at
  // A target beyond the chain gives a position past the last page, so the search starts at
  // position 6399 instead.
  if (r >= kSlotsPerPage) r = kSlotsPerPage - 1;
  while (p != nullptr) {
    const std::uint32_t* words = map_words(p, map);
    for (std::int32_t wi = r / 32; wi >= 0; --wi) {
      std::uint32_t w = words[wi];
      // With r % 32 = 1 the mask is 0xC0000000, keeping positions 0 and 1. With 31 it keeps all
      // 32.
      if (wi == r / 32) w &= ~(0x7FFFFFFFu >> (r % 32));  // keep positions up to r
      // Positions run from the most significant bit, so the lowest set bit is the highest slot in
      // the word.
      if (w != 0) return base + wi * 32 + (31 - std::countr_zero(w)) + 1;
    }
    p = p->prev;
    base -= kSlotsPerPage;
    r = kSlotsPerPage - 1;
  }
  return 0;
}

bool add_to(const ListWords& list, std::int32_t s) {
  // A slot already set must be turned away here, or the count would exceed the number of set bits.
  if (!covered(s) || test(list.map, s)) return false;
  put(list.map, s, true);
  GPCOM2.word(list.count) += 1;
  std::int32_t& first = GPCOM2.word(list.first);
  std::int32_t& last = GPCOM2.word(list.last);
  if (first == 0 || first > s) first = s;
  if (last == 0 || last < s) last = s;
  return true;
}

bool remove_from(const ListWords& list, std::int32_t s) {
  if (!covered(s) || !test(list.map, s)) return false;
  put(list.map, s, false);
  GPCOM2.word(list.count) -= 1;
  // Both searches exclude s. Removing the only slot therefore finds nothing either way and leaves
  // both marks at 0, the empty state.
  if (GPCOM2.word(list.first) == s) GPCOM2.word(list.first) = next_set(list.map, s);
  if (GPCOM2.word(list.last) == s) GPCOM2.word(list.last) = prev_set(list.map, s);
  return true;
}

void clear_map(int map) {
  for (GroupBitPage* p = &GPLIST; p != nullptr; p = p->next) {
    std::uint32_t* w = map_words(p, map);
    for (int i = 0; i < kWordsPerMap; ++i) w[i] = 0;
  }
}

// Only bits are copied; the caller must carry the marks and the count over as well, or the target
// list no longer matches its bitmap.
void copy_map(int from, int to) {
  for (GroupBitPage* p = &GPLIST; p != nullptr; p = p->next) {
    const std::uint32_t* a = map_words(p, from);
    std::uint32_t* b = map_words(p, to);
    for (int i = 0; i < kWordsPerMap; ++i) b[i] = a[i];
  }
}

bool selection_empty() {
  const int mode = GPCOM2.word(kMode);
  if (mode == 0) return GPCOM2.word(kTempCount) <= 0;
  if (mode == 1) {
    const int g = current_group();
    return !valid_group(g) || GPCOM2.word(group_list(g).count) <= 0;
  }
  // In a mode other than 0 or 1 the selection counts as empty.
  return true;
}

}  // namespace qz::group
