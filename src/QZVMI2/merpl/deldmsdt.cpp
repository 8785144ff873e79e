// Removal of the dimension sub-data elements (type 3009, subtype 0) that
// no dimension set holds any more: those in no set at all, and those whose
// only set is of another type. A removed element leaves chain 7 of its
// holder, the member list of that set, its data record and its slot.
//
// Every index read from the model (chain neighbours, records, the set) is
// checked before anything is written through it; an element whose
// neighbours or set fail the check is kept.
//
// Workload: once per drawing load; one walk of the header array.
#include <algorithm>
#include <cstdint>

#include "QZVMI2/internal/loaded.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi2.h"

namespace store = qz::store;
namespace ld = qz::vmi2::loaded;

namespace {

constexpr int kSubDataType = 3009;
constexpr int kChain7First = 18, kChain7Last = 19, kChain7Mark = 20;

bool is_dimension_set(int t) { return t == 3015 || t == 3016 || t == 3019 || t == 3020 || t == 3021; }

// A chain neighbour that can be written: a live element, and a holder
// whose payload holds chain 7.
bool neighbour_ok(std::int64_t e) {
  if (!ld::live(e)) return false;
  return !store::is_chain_holder(ld::type_of(e)) || ld::payload_index(e, kChain7Mark) != 0;
}

// Takes h out of the member list of set s (later members move up, the
// freed word becomes 0, the count drops). Nothing when s lists no h.
void leave_set(std::int64_t s, std::int64_t h) {
  const std::int64_t p = ld::payload_length(s);
  if (p < 1) return;
  const std::int64_t count_at = ld::payload_index(s, 0);
  const std::int64_t c = std::min<std::int64_t>(store::data_word(count_at), p - 1);
  for (std::int64_t k = 1; k <= c; ++k) {
    if (store::data_word(count_at + k) != h) continue;
    for (std::int64_t j = k; j < c; ++j) store::put_data_word(count_at + j, store::data_word(count_at + j + 1));
    store::put_data_word(count_at + c, 0);
    store::put_data_word(count_at, static_cast<std::int32_t>(c - 1));
    return;
  }
}

// Removes the sub-data element h (del_gtsdta). False, with nothing
// changed, when its neighbours or its record fail the check.
bool del_gtsdta(std::int64_t h) {
  const std::int64_t up = store::header_word(h + store::kHwUp);
  const std::int64_t down = store::header_word(h + store::kHwDown);
  const std::int64_t p = store::header_word(h + store::kHwData);
  if (!neighbour_ok(up) || !neighbour_ok(down) || !ld::record_ok(p)) return false;
  for (int w : {store::kHwUp, store::kHwDown, store::kHwData, store::kHwSetList}) store::put_header_word(h + w, 0);
  store::put_data_word(p + 1, 0);
  if (store::is_chain_holder(ld::type_of(up))) {
    store::put_data_word(ld::payload_index(up, kChain7First), static_cast<std::int32_t>(down));
  } else {
    store::put_header_word(up + store::kHwDown, static_cast<std::int32_t>(down));
  }
  if (store::is_chain_holder(ld::type_of(down))) {
    store::put_data_word(ld::payload_index(down, kChain7Last), static_cast<std::int32_t>(up));
    store::put_data_word(ld::payload_index(down, kChain7Mark), static_cast<std::int32_t>(up));
  } else {
    store::put_header_word(down + store::kHwUp, static_cast<std::int32_t>(up));
  }
  // A chain mark left on the removed element moves to the one before it.
  const std::int64_t holder = store::header_word(h + store::kHwView);
  if (ld::live(holder) && store::is_chain_holder(ld::type_of(holder))) {
    const std::int64_t mark = ld::payload_index(holder, kChain7Mark);
    if (mark != 0 && store::data_word(mark) == h) store::put_data_word(mark, static_cast<std::int32_t>(up));
  }
  const std::int64_t length = store::data_word(p);
  if (p + length == MODEL.word(2)) MODEL.word(2) = static_cast<std::int32_t>(p);
  if (MODEL.word(4) == h + 12 && MODEL.word(3) == MODEL.word(4)) {
    MODEL.word(3) = static_cast<std::int32_t>(h);
    MODEL.word(4) = static_cast<std::int32_t>(h);
  } else {
    store::put_header_word(h, MODEL.word(3));
    MODEL.word(3) = static_cast<std::int32_t>(h);
  }
  for (int w = 1; w < store::kHeaderWords; ++w) store::put_header_word(h + w, 0);
  return true;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_deldmsdt(void) {
  for (std::int64_t h = 1; h < ld::header_end(); h += store::kHeaderWords) {
    if (!ld::live(h) || ld::type_of(h) != kSubDataType || ld::subtype_of(h) != 0) continue;
    const std::int64_t list = store::header_word(h + store::kHwSetList);
    if (list == 0) {
      del_gtsdta(h);
      continue;
    }
    if (!ld::record_ok(list) || store::data_word(list) != 4) continue;
    const std::int64_t set = store::data_word(list + 3);
    const bool set_ok = ld::live(set);
    if (set_ok && is_dimension_set(ld::type_of(set))) continue;
    if (!del_gtsdta(h)) continue;
    store::put_data_word(list + 1, 0);
    if (set_ok) leave_set(set, h);
  }
}
