// Element storage: the header and data arrays of the current model.
//
// A model is two growable arrays of 32-bit words addressed 1-based: header
// word i is block word i - 1; header halfword j is the low half of word
// (j + 1) / 2 when j is odd and its high half when j is even. The data array
// is addressed the same way. The current model is MD word 2; its blocks and
// capacities are in its MD slot (see qzincl.h), so every accessor here reads
// through the slot and no pointer before the start of a block is ever formed.
//
// Every writer of the arrays runs the grow step before it writes (selection
// chain, then capacity, then the write). The header array grows to exactly the
// last word written. A failed allocation raises the memory-full flag and the
// write is skipped; so is an index at or below 0 or beyond kMaxArrayWords.
//
// Workload: called for every word any model writer touches; the readers are
// a slot lookup and a bounds test.
#pragma once

#include <cstdint>
#include <span>

#include "qzincl.h"

namespace qz::store {

// Largest index either array may reach (256 MiB of words). Larger indices are
// refused like a failed allocation instead of turning into a huge request.
inline constexpr std::int64_t kMaxArrayWords = std::int64_t{1} << 26;

// Words of an element header.
inline constexpr int kHeaderWords = 12;

// Status-word bits, numbered from the most significant bit as the bit setter
// numbers them: bit n has the value 0x80000000 >> n.
inline constexpr int kBitShown = 31;
inline constexpr int kBitHidden = 30;
inline constexpr int kBitErase = 29;
inline constexpr int kBitBright = 20;
inline constexpr int kBitDelete = 18;
inline constexpr int kBitNoBox = 17;
inline constexpr int kBitPartShown = 16;
inline constexpr int kBitPartDelete = 15;
inline constexpr int kBitHasHidden = 10;
inline constexpr int kBitWorkMark = 9;
inline constexpr int kBitInReference = 8;
inline constexpr int kBitSymbol = 7;
// Display flag n is bit 29 - n; group g (1 to 4) is bit 15 - g.
constexpr int display_flag_bit(int n) { return 29 - n; }
constexpr int group_bit(int g) { return 15 - g; }
constexpr std::uint32_t status_mask(int bit) { return 0x80000000u >> bit; }

// Header word offsets inside an element (word h + w).
enum HeaderWord : int {
  kHwTypeWidth = 0,   // halfword 2h-1: subtype (high byte), width (low byte); 2h: type
  kHwLineEnds = 1,    // halfword 2h+2: line-end marks
  kHwStyleColour = 2, // halfword 2h+3: line style; 2h+4: colour
  kHwWork = 3,
  kHwStatus = 4,
  kHwView = 5,
  kHwAddData = 6,
  kHwData = 7,
  kHwSetList = 8,
  kHwAttrList = 9,
  kHwUp = 10,
  kHwDown = 11,
};

// Whether elements of `type` hold view chains: eight chain triples (first,
// last, mark) in payload words 0 to 23, the elements threaded through
// their up and down words. Views (3005), details (3007), the 3099 element
// and part instances (3410) do; no other type.
constexpr bool is_chain_holder(int type) {
  return type == 3005 || type == 3007 || type == 3099 || type == 3410;
}

// The MD slot of the current model, or nullptr when MD word 2 names none.
ModelSlot* current_slot();
// The MD slot of model m, or nullptr.
ModelSlot* slot_of(std::int32_t m);

// ---- readers of the current model (0 outside the allocated block) ----
std::int32_t header_word(std::int64_t i);
std::int16_t header_half(std::int64_t j);
std::int32_t data_word(std::int64_t i);
std::int16_t data_half(std::int64_t j);
double data_real(std::int64_t i);  // the double in data words i and i + 1

// The same readers on any open model's arrays, for code that must look at a
// model without making it current.
std::int32_t header_word_of(std::int32_t model, std::int64_t i);
std::int32_t data_word_of(std::int32_t model, std::int64_t i);

// Header fields of the element at h of the current model.
inline std::int32_t element_type(std::int64_t h) { return header_half(2 * h); }

// ---- grow steps ----
// Step 1: extends the GroupBitPage chain for header word idx. A failed page
// allocation raises the memory-full flag and stops appending.
void extend_selection_chain(std::int64_t idx);
// Steps 1 and 2 for header word idx. True when the word may be written.
bool grow_header(std::int64_t idx);
// Capacity step of the data array for words up to `last`. True on success.
bool grow_data(std::int64_t last);

// ---- writers of the current model (grow step, then write) ----
bool put_header_word(std::int64_t idx, std::int32_t value);
bool put_header_half(std::int64_t j, std::int16_t value);
bool put_data_word(std::int64_t i, std::int32_t value);
bool put_data_half(std::int64_t j, std::int16_t value);
bool put_data_real(std::int64_t i, double value);
// Writes words i .. i + size - 1 after one grow step for the last word.
bool put_data_words(std::int64_t i, std::span<const std::int32_t> words);

// Moves the data end (MODEL word 2) of the current model to `end` after a
// writer placed a record there, and keeps the readers' data size (MODEL
// word 19) covering it.
void set_data_end(std::int32_t end);

// Halfword helpers on a word value: halfword 2i - 1 is the low half of word i.
constexpr std::int16_t low_half(std::int32_t w) { return static_cast<std::int16_t>(w & 0xFFFF); }
constexpr std::int16_t high_half(std::int32_t w) {
  return static_cast<std::int16_t>((static_cast<std::uint32_t>(w) >> 16) & 0xFFFF);
}

}  // namespace qz::store
