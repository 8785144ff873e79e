// The selection bitmaps over the GroupBitPage chain, and the lists kept on
// them: the four groups, the temporary list and the second temporary list.
//
// An element at header index h occupies slot s = (h - 1) / 12 + 1. Slot s
// lies in page (s - 1) / 6400 + 1 of the chain; inside the page, position
// r = (s - 1) mod 6400 is bit r mod 32 (counted from the most significant
// bit) of bitmap word r / 32. A page holds six bitmaps of 200 words: groups
// 1 to 4, the temporary list, the second temporary list.
//
// Each list has a first mark, a last mark and a count in GPCOM2 (0 marks
// when empty); the invariants are: count = set bits, first = lowest set
// slot, last = highest set slot.
//
// Workload: every pick adds or removes one element; walks bounded by the
// marks; copies and clears run over whole pages. Models may have 100,000
// elements and more, so scans go word by word.
#pragma once

#include <cstdint>

#include "qzincl.h"
#include "qztypes.h"

namespace qz::group {

// Which bitmap of a page: groups 1 to 4 are 0 to 3.
enum Map : int { kTemp = 4, kSecond = 5 };
inline constexpr int kWordsPerMap = 200;
inline constexpr int kSlotsPerPage = GroupBitPage::kSlotsPerPage;

// GPCOM2 words.
inline constexpr int kPages = 0;
inline constexpr int kCurrentGroup = 9;
inline constexpr int kTempFirst = 10, kTempLast = 11, kTempCount = 16;
inline constexpr int kMode = 17;
inline constexpr int kSeededGroup = 18;
inline constexpr int kAbortSwitch = 19;
inline constexpr int kSecondFirst = 20, kSecondLast = 21, kSecondCount = 22;
inline constexpr int kHold = 23, kFreeze = 24;
inline constexpr int kSecondModel = 26, kTempModel = 27;
inline constexpr int kGroupSaved = 28;  // + model number

// The GPCOM2 words of one list.
struct ListWords {
  int map;    // bitmap of the list
  int first;  // GPCOM2 word of the first mark
  int last;   // GPCOM2 word of the last mark
  int count;  // GPCOM2 word of the count
};
constexpr ListWords group_list(int g) { return {g - 1, g, 4 + g, 11 + g}; }
inline constexpr ListWords kTempList{kTemp, kTempFirst, kTempLast, kTempCount};
inline constexpr ListWords kSecondList{kSecond, kSecondFirst, kSecondLast, kSecondCount};

// True for a group number 1 to 4.
constexpr bool valid_group(int g) { return g >= 1 && g <= 4; }

// Slot of an element (0 for a header index below 1).
std::int32_t slot_of(const ElementPointer* e);
// True when slot s is covered by the chain (1 <= s <= 6400 P).
bool covered(std::int32_t s);
// The bit of slot s in a bitmap; false for an uncovered slot.
bool test(int map, std::int32_t s);
// Sets or clears the bit of slot s (nothing for an uncovered slot).
void put(int map, std::int32_t s, bool on);
// The first set slot after s (0 when none before the chain ends).
std::int32_t next_set(int map, std::int32_t s);
// The last set slot before s (0 when none).
std::int32_t prev_set(int map, std::int32_t s);

// Sets the slot's bit and keeps the list's count and marks; false when it
// was already set.
bool add_to(const ListWords& list, std::int32_t s);
// Clears the slot's bit, moving the marks that pointed at it; false when it
// was not set.
bool remove_from(const ListWords& list, std::int32_t s);
// Clears a bitmap in every page.
void clear_map(int map);
// Copies one bitmap onto another in every page.
void copy_map(int from, int to);

// The current group (GPCOM2 word 9).
inline int current_group() { return GPCOM2.word(kCurrentGroup); }
// True when the current selection is empty: in mode 0 the temporary list,
// in mode 1 the current group.
bool selection_empty();

}  // namespace qz::group
