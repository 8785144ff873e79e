// List records of the current model: set lists, attribute lists and member
// lists (payload word 0 the count, payload words 1 to count the entries),
// and the release of records and header slots that erase performs.
//
// Every write goes through the grow steps of the element storage. Nothing
// here moves a record: an entry removed leaves a zero word behind the list's
// end, a record given up keeps its place with owner word 0.
//
// Workload: a few word reads and writes per list change.
#pragma once

#include <cstdint>

namespace qz::vmi2 {

// Element types of the holders these lists belong to: a named set (its
// member list), an attribute element (named in attribute lists) and the
// sub-data or name element that leads a set's member list.
inline constexpr int kNamedSet = 3012;
inline constexpr int kAttribute = 3008;
inline constexpr int kSubData = 3009;

// True when a record of at least two words lies at data index d, inside
// the data end of the current model.
bool record_at(std::int64_t d);
// Record length, count (payload word 0) and payload word k of the record at d.
std::int32_t record_length(std::int64_t d);
std::int32_t list_count(std::int64_t d);
std::int32_t list_entry(std::int64_t d, std::int64_t k);
void set_list_entry(std::int64_t d, std::int64_t k, std::int32_t value);
void set_list_count(std::int64_t d, std::int32_t value);
void set_record_length(std::int64_t d, std::int32_t value);
// Owner word := 0: the record becomes a free record of its length.
void free_record(std::int64_t d);

// Position (1 to count) of the first entry equal to v, or 0.
std::int64_t find_entry(std::int64_t d, std::int32_t v);
// Removes the entry at position k: later entries move down by one, the old
// last entry becomes 0, the count drops by one. With `shorten` the record
// length drops by one as well. Returns the new count.
std::int32_t remove_entry(std::int64_t d, std::int64_t k, bool shorten);

// Takes set s out of the set list of member m, one entry: later entries
// move down, the record shortens by one word; a list left empty is freed
// and the member's header word 8 cleared.
void drop_back_link(std::int32_t m, std::int32_t s);

// Header word h + w of the current model, and its write with the grow step.
std::int32_t hword(std::int32_t h, int w);
void set_hword(std::int32_t h, int w, std::int32_t value);

// Gives the header slot h back: word 0 := MODEL word 3, words 1 to 11 := 0,
// MODEL word 3 := h.
void release_slot(std::int32_t h);

}  // namespace qz::vmi2
