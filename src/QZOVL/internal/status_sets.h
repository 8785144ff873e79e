// Internal helpers of the overlay status sets: the walk over the stored
// item 5003 of the overlay drawing's member-list element (type 3200), the
// reading of that item and the member count of the stored list. Hidden; not
// part of the library's interface.
//
// Item layout (32-bit words): word 0 bits 0-15 the number of set slots N;
// then per slot s = 1..N a head word (bits 0-15 row count c, bits 16-31 the
// record's reserved field) and c row words (bits 0-7 member, 8-15 priority,
// 16-23 flags, 24-31 zero).
//
// Workload: an item of at most a few thousand words; one walk per read or
// write of a set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "qzovl.h"
#include "qztypes.h"

#pragma GCC visibility push(hidden)
extern "C" {
// Member count of the stored member list: *count := the stored entries minus
// the free ones among them. 0 when that count is 1 to 200; 1 when the list
// cannot be read or the count lies outside 1 to 200 (*count set all the
// same when the list was read). A null count gives 1.
int C_getovnum(int* count);
}

namespace qz::ovl::sets {

inline constexpr int kItem = 5003;          // additional-data item of the sets
inline constexpr int kListElement = 3200;   // model-header element holding it
inline constexpr int kSets = 20;            // set numbers 1 to 20
inline constexpr int kMaxRows = 200;        // rows of one set

// Statuses of the set services: the set is not stored (or could not be
// stored), or memory ran out.
inline constexpr int kNotStored = 1;
inline constexpr int kNoMemory = 200;

// Outcome of looking for a slot in the item.
enum class Walk {
  kFound,    // slot `set` lies wholly inside the item
  kBeyond,   // the item has fewer than `set` slots (N < set)
  kDamaged,  // a slot up to `set` has more than 200 rows or runs past the item
};

struct Slot {
  Walk walk = Walk::kDamaged;
  std::size_t head = 0;  // index of the slot's head word (kFound)
  int count = 0;         // its row count (kFound)
  std::size_t end = 0;   // index after the slot's last row word (kFound)
};

// N of an item (bits 0-15 of word 0); 0 for an empty span.
int slot_count(std::span<const std::int32_t> item);
// Walks slots 1 .. set of the item, each head word and its rows bounded by
// the item's length. set must be 1 or more.
Slot find_slot(std::span<const std::int32_t> item, int set);

// Words of an item or of a new item, held in a block of C_subcore_malloc.
class Words {
 public:
  // 0 words.
  Words() = default;
  // n words set to 0; ok() is false when the block could not be had (the
  // memory-full flag is then raised). n = 0 takes no block.
  explicit Words(std::size_t n);
  bool ok() const { return n_ == 0 || block_ != nullptr; }
  std::span<std::int32_t> span() { return {block_.get(), block_ ? n_ : 0}; }
  std::span<const std::int32_t> span() const { return {block_.get(), block_ ? n_ : 0}; }
  std::size_t size() const { return block_ ? n_ : 0; }

 private:
  struct Free {
    void operator()(std::int32_t* p) const;
  };
  std::unique_ptr<std::int32_t, Free> block_;
  std::size_t n_ = 0;
};

// Reads item 5003 of `element` whole into `words`. The item's length is the
// largest number of data words the model interface gives back for it. 0
// read (no words when the element's additional data holds no such item);
// 200 when no buffer could be had.
int read_item(const ElementPointer& element, Words& words);

// The active and current model become `model`.
void use_model(std::int32_t model);
// The active member's model (the overlay drawing's without one) becomes the
// active and current model.
void use_active_member();

}  // namespace qz::ovl::sets
#pragma GCC visibility pop
