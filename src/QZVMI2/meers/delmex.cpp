// Removes one member from one set (every occurrence of it) and takes the
// set out of the member's set list. A set left empty is erased; a named set
// left holding only its name element loses the name element. The sets that
// held a dissolved set are left to C_meers_delmem.
//
// Workload: one call per set an erased element leaves; linear in the
// member count.
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {
constexpr int kNameElement = 3009;
constexpr int kOffsetGroup = 3011;

}  // namespace

QZ_EXTERN_C QZ_API void C_meers_delmex(const ElementPointer* set, const ElementPointer* member, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 1;
  if (set == nullptr || member == nullptr || set->model != member->model || C_parts_modelm(set) == 0) return;
  int type = 0, count = 0, parents = 0, attributes = 0;
  C_meqry_qryset(set, &type, &count, &parents, &attributes);
  if (type == 0) return;
  const std::int64_t d = hword(set->index, store::kHwData);
  if (!record_at(d)) return;
  const std::int32_t c = std::min<std::int32_t>(list_count(d), record_length(d) - 3);
  if (c < 1) return;
  std::int32_t removals = 0;
  std::int32_t n = c;
  for (std::int32_t k = 1; k <= n;) {
    if (list_entry(d, k) != member->index) {
      ++k;
      continue;
    }
    ++removals;
    for (std::int32_t j = k; j < n; ++j) set_list_entry(d, j, list_entry(d, j + 1));
    set_list_entry(d, n, 0);
    --n;
    drop_back_link(member->index, set->index);
  }
  st = 0;
  const std::int32_t left = c - removals;
  set_list_count(d, left);
  if (left < 1) {
    if (type == kOffsetGroup && C_mgqry_getsgt(set) == 2) {
      int flag = 0;
      ElementPointer holder{};
      C_meqry_getvdt(&flag, &holder);
      if (flag == 1 && C_mgqry_getsgt(&holder) == 1) C_mgrpl_chgsgt(&holder, 0);
    }
    int ignored = 0;
    C_mgers_erasee(set, &ignored);
    st = 2;
    return;
  }
  if (removals >= 1 && left == 1 && type == kNamedSet) {
    const ElementPointer name{set->model, list_entry(d, 1)};
    if (C_mgqry_getgt(&name) == kNameElement) {
      const std::int64_t list = hword(name.index, store::kHwSetList);
      if (list != 0) free_record(list);
      set_hword(name.index, store::kHwSetList, 0);
      C_merpl_setersb(0, &name);
      int ignored = 0;
      C_mgers_erasex(&name, &ignored);
      st = 3;
    }
  }
  if (removals == 0) {
    st = 1;
    return;
  }
  const std::int32_t length = record_length(d);
  set_record_length(d, length - removals);
  for (std::int32_t i = 0; i < removals; ++i) store::put_data_word(d + length - removals + i, 0);
}
