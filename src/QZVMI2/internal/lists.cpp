// List records and slot release in the current model.
#include "QZVMI2/internal/lists.h"

#include <algorithm>

#include "common/storage.h"
#include "qzincl.h"

namespace qz::vmi2 {

namespace store = qz::store;

// The data end is the first index past the data, so a record may end right before it: with MODEL
// word 2 at 101, a record at 91 passes with length 10 and fails with 11.
bool record_at(std::int64_t d) {
  if (d < 1) return false;
  const std::int64_t length = store::data_word(d);
  return length >= 2 && d + length <= MODEL.word(2);
}

std::int32_t record_length(std::int64_t d) { return store::data_word(d); }
std::int32_t list_count(std::int64_t d) { return store::data_word(d + 2); }
// The list at d has its length at d, its owner at d + 1, its count at d + 2 and entry k, counted
// from 1, at d + 2 + k. No bounds are checked here; callers keep k inside the record.
std::int32_t list_entry(std::int64_t d, std::int64_t k) { return store::data_word(d + 2 + k); }
void set_list_entry(std::int64_t d, std::int64_t k, std::int32_t value) { store::put_data_word(d + 2 + k, value); }
void set_list_count(std::int64_t d, std::int32_t value) { store::put_data_word(d + 2, value); }
void set_record_length(std::int64_t d, std::int32_t value) { store::put_data_word(d, value); }
void free_record(std::int64_t d) {
  if (d >= 1) store::put_data_word(d + 1, 0);
}

std::int64_t find_entry(std::int64_t d, std::int32_t v) {
  if (!record_at(d)) return 0;
  // Length, owner and count take three words, so a record of length 8 holds at most 5 entries. The
  // cap keeps a larger stored count from leading the search past the record.
  const std::int64_t n = std::min<std::int64_t>(list_count(d), record_length(d) - 3);
  for (std::int64_t k = 1; k <= n; ++k) {
    if (list_entry(d, k) == v) return k;
  }
  return 0;
}

// Callers pass a d that already names a record, as drop_back_link does through find_entry. A k
// outside the list changes nothing and returns the stored count.
std::int32_t remove_entry(std::int64_t d, std::int64_t k, bool shorten) {
  const std::int64_t n = std::min<std::int64_t>(list_count(d), record_length(d) - 3);
  if (k < 1 || k > n) return list_count(d);
  // Going upward reads each entry before it is overwritten: 5, 7, 9 with k = 1 becomes 7, 9, 0 and
  // the count 2.
  for (std::int64_t j = k; j < n; ++j) set_list_entry(d, j, list_entry(d, j + 1));
  set_list_entry(d, n, 0);
  set_list_count(d, static_cast<std::int32_t>(n - 1));
  if (shorten) set_record_length(d, record_length(d) - 1);
  return static_cast<std::int32_t>(n - 1);
}

void drop_back_link(std::int32_t m, std::int32_t s) {
  const std::int64_t list = hword(m, store::kHwSetList);
  // A member without a set list has 0 here, which find_entry answers with 0, so nothing is
  // touched.
  const std::int64_t j = find_entry(list, s);
  if (j == 0) return;
  // The record is not shortened in the call, because a list left empty must be freed with its full
  // length.
  if (remove_entry(list, j, false) != 0) {
    set_record_length(list, record_length(list) - 1);
  } else {
    free_record(list);
    set_hword(m, store::kHwSetList, 0);
  }
}

std::int32_t hword(std::int32_t h, int w) { return store::header_word(std::int64_t{h} + w); }
void set_hword(std::int32_t h, int w, std::int32_t value) { store::put_header_word(std::int64_t{h} + w, value); }

void release_slot(std::int32_t h) {
  // The slot must take over the old MODEL word 3 before that word is replaced below; this links
  // the released slots into a chain, the latest first.
  set_hword(h, 0, MODEL.word(3));
  for (int w = 1; w < store::kHeaderWords; ++w) set_hword(h, w, 0);
  MODEL.word(3) = h;
}

}  // namespace qz::vmi2
