// Element storage readers and the grow steps of the model arrays.
#include "common/storage.h"

#include <cstring>

#include "qzut1.h"

namespace qz::store {
namespace {

// Reads and writes the header and data arrays of the models by word or half-word index, counted
// from 1. Reads do not fail: a missing slot or block, or an index out of range, gives 0. Writes go
// to the current model and first grow its block to cover the index, raising the memory flag and
// returning false when that fails. Growing may move a block, so a pointer into it must not be kept
// across a write. Growing the header also extends the list of selection pages, which hangs on one
// global head.
constexpr int kMemoryFull = 4;

bool sane_index(std::int64_t i) { return i >= 1 && i <= kMaxArrayWords; }

std::int32_t read_word(const std::int32_t* block, std::uint32_t capacity, std::int64_t i) {
  if (block == nullptr || i < 1 || i > static_cast<std::int64_t>(capacity)) return 0;
  return block[i - 1];
}

// Two halves to a word, the odd one low: halves 5 and 6 are the low and high half of word 3.
std::int16_t half_of(std::int32_t word, std::int64_t j) {
  return (j % 2 != 0) ? low_half(word) : high_half(word);
}

std::int32_t with_half(std::int32_t word, std::int64_t j, std::int16_t value) {
  auto u = static_cast<std::uint32_t>(word);
  // The step through 16 unsigned bits stops a negative value from spreading its sign into the
  // other half: -1 put in the low half of 0x00050000 gives 0x0005FFFF.
  auto v = static_cast<std::uint32_t>(static_cast<std::uint16_t>(value));
  if (j % 2 != 0) {
    u = (u & 0xFFFF0000u) | v;
  } else {
    u = (u & 0x0000FFFFu) | (v << 16);
  }
  return static_cast<std::int32_t>(u);
}

// Grows a block to exactly `words` words; new words are zeroed so that no
// reader ever sees indeterminate memory. False (flag raised) on failure.
bool realloc_block(std::int32_t*& block, std::uint32_t& capacity, std::int64_t words) {
  void* grown = C_subcore_realloc(block, static_cast<std::size_t>(words) * sizeof(std::int32_t));
  if (grown == nullptr) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  auto* b = static_cast<std::int32_t*>(grown);
  // A null block has no old words whatever its capacity says, so all of the new one is zeroed.
  const std::int64_t old = (block == nullptr) ? 0 : capacity;
  if (words > old) std::memset(b + old, 0, static_cast<std::size_t>(words - old) * sizeof(std::int32_t));
  // Block and capacity change together and only after success, so a failure leaves both as they
  // were.
  block = b;
  capacity = static_cast<std::uint32_t>(words);
  return true;
}

}  // namespace

ModelSlot* slot_of(std::int32_t m) { return MD.slot(m); }
ModelSlot* current_slot() { return MD.slot(MD.current()); }

std::int32_t header_word(std::int64_t i) {
  const ModelSlot* s = current_slot();
  return s ? read_word(s->header_block, s->header_capacity, i) : 0;
}

std::int16_t header_half(std::int64_t j) {
  if (j < 1) return 0;
  return half_of(header_word((j + 1) / 2), j);
}

std::int32_t data_word(std::int64_t i) {
  const ModelSlot* s = current_slot();
  return s ? read_word(s->data_block, s->data_capacity, i) : 0;
}

std::int16_t data_half(std::int64_t j) {
  if (j < 1) return 0;
  return half_of(data_word((j + 1) / 2), j);
}

double data_real(std::int64_t i) {
  // A real takes two consecutive words. They are joined by memcpy because the array is only
  // aligned for 32-bit words.
  std::int32_t w[2] = {data_word(i), data_word(i + 1)};
  double v;
  std::memcpy(&v, w, sizeof v);
  return v;
}

std::int32_t header_word_of(std::int32_t model, std::int64_t i) {
  const ModelSlot* s = slot_of(model);
  return s ? read_word(s->header_block, s->header_capacity, i) : 0;
}

std::int32_t data_word_of(std::int32_t model, std::int64_t i) {
  const ModelSlot* s = slot_of(model);
  return s ? read_word(s->data_block, s->data_capacity, i) : 0;
}

void extend_selection_chain(std::int64_t idx) {
  const std::int64_t n = idx / kHeaderWords;
  const std::int64_t pages = GPCOM2.word(0);
  const std::int64_t per_page = GroupBitPage::kSlotsPerPage;
  // A page is added as soon as n enters the last page, not when it is full. With 100 slots a page
  // and 2 pages, n = 100 returns here, n = 150 appends (150 - 200) / 100 + 1 = 1 page, and n = 300
  // appends 2.
  if (n <= per_page * (pages - 1)) return;
  // C++ division truncates toward zero, as the page rule asks.
  std::int64_t to_append = (n - per_page * pages) / per_page + 1;
  GroupBitPage* last = &GPLIST;
  while (last->next != nullptr) last = last->next;
  for (; to_append > 0; --to_append) {
    void* mem = C_subcore_malloc(sizeof(GroupBitPage));
    if (mem == nullptr) {
      C_subcore_msgflg(kMemoryFull);
      return;
    }
    auto* page = static_cast<GroupBitPage*>(mem);
    page->prev = last;
    page->next = nullptr;
    std::memset(page->bits, 0, sizeof page->bits);
    last->next = page;
    // Counted page by page, so the count still matches the list when a later allocation fails.
    GPCOM2.word(0) += 1;
    last = page;
  }
}

// Grows to exactly idx words with nothing to spare, so a caller writing many words upwards saves
// reallocations by growing to the last one first.
bool grow_header(std::int64_t idx) {
  if (!sane_index(idx)) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  // Done before the capacity test, so the pages are checked even when the header already has room.
  extend_selection_chain(idx);
  ModelSlot* s = current_slot();
  if (s == nullptr) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  if (s->header_block != nullptr && static_cast<std::int64_t>(s->header_capacity) >= idx) return true;
  if (!realloc_block(s->header_block, s->header_capacity, idx)) return false;
  // Word 30 takes the new header size and word 31 that of the data; both change only when a block
  // has really grown.
  MODEL.word(30) = static_cast<std::int32_t>(idx);
  return true;
}

bool grow_data(std::int64_t last) {
  if (!sane_index(last)) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  ModelSlot* s = current_slot();
  if (s == nullptr) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  if (s->data_block != nullptr && static_cast<std::int64_t>(s->data_capacity) >= last) return true;
  if (!realloc_block(s->data_block, s->data_capacity, last)) return false;
  MODEL.word(31) = static_cast<std::int32_t>(last);
  return true;
}

bool put_header_word(std::int64_t idx, std::int32_t value) {
  if (!grow_header(idx)) return false;
  // The block is fetched after the grow step, which may have moved it and has also made sure that
  // the slot exists.
  current_slot()->header_block[idx - 1] = value;
  return true;
}

bool put_header_half(std::int64_t j, std::int16_t value) {
  if (j < 1) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  const std::int64_t idx = (j + 1) / 2;
  if (!grow_header(idx)) return false;
  std::int32_t& w = current_slot()->header_block[idx - 1];
  w = with_half(w, j, value);
  return true;
}

bool put_data_word(std::int64_t i, std::int32_t value) {
  if (!grow_data(i)) return false;
  current_slot()->data_block[i - 1] = value;
  return true;
}

bool put_data_half(std::int64_t j, std::int16_t value) {
  if (j < 1) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  const std::int64_t i = (j + 1) / 2;
  if (!grow_data(i)) return false;
  std::int32_t& w = current_slot()->data_block[i - 1];
  w = with_half(w, j, value);
  return true;
}

bool put_data_real(std::int64_t i, double value) {
  std::int32_t w[2];
  std::memcpy(w, &value, sizeof value);
  // Both words go in one call, so a failed grow cannot leave half a real behind.
  return put_data_words(i, w);
}

bool put_data_words(std::int64_t i, std::span<const std::int32_t> words) {
  // Nothing to write counts as success, even with an index below 1.
  if (words.empty()) return true;
  if (i < 1) {
    C_subcore_msgflg(kMemoryFull);
    return false;
  }
  // Index of the last word written: 5 words from index 10 end at 14. One grow to it covers the
  // whole run.
  const std::int64_t last = i + static_cast<std::int64_t>(words.size()) - 1;
  if (!grow_data(last)) return false;
  std::memcpy(current_slot()->data_block + (i - 1), words.data(), words.size_bytes());
  return true;
}

void set_data_end(std::int32_t end) {
  MODEL.word(2) = end;
  // Word 2 follows end up and down, while word 19 is only raised here: at 50 it stays for end = 41
  // and becomes 60 for end = 61.
  if (MODEL.word(19) < end - 1) MODEL.word(19) = end - 1;
}

}  // namespace qz::store
