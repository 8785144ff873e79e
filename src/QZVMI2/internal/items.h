// Walking the items of an additional-data record in the current model.
//
// The record at data index r holds its length (payload T plus 2) and owner;
// its payload is a run of items, each opened by a word whose first
// (low) halfword is the item's length in words, counting that word, and
// whose second (high) halfword is the item code. The n-th item of a code is
// the n-th met from the start. A length below 1 is damage: the walk stops
// there rather than loop.
#pragma once

#include <cstdint>
#include <optional>

namespace qz::vmi2 {

// One item found in a record.
struct Item {
  std::int64_t p;       // payload word of the item's header word
  std::int32_t length;  // item length in words, counting the header word
};

// The header word of an item of `length` words with `code`.
constexpr std::int32_t item_header(std::int32_t length, std::int32_t code) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(code & 0xFFFF) << 16) |
                                   static_cast<std::uint32_t>(length & 0xFFFF));
}

// The occurrence-th item (1 or more) of `code` in the record at r with
// payload length T, or nothing.
std::optional<Item> find_item(std::int64_t r, std::int64_t payload, int code, int occurrence);

}  // namespace qz::vmi2
