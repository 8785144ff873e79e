// First step of every erase: takes the element out of every set that holds
// it (a set emptied by that is dissolved in turn) and gives its set list up.
//
// Workload: one call per erase; one member removal per set of the element.
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

QZ_EXTERN_C QZ_API void C_mgers_erasxx(const ElementPointer* e, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (e == nullptr || C_parts_modelm(e) == 0) {
    st = 3;
    return;
  }
  C_mgqry_ptrchk(e, &st);
  if (st != 0) return;
  if (C_mgqry_getersb(e) != 0) {
    st = 3;
    return;
  }
  const std::int64_t s = hword(e->index, store::kHwSetList);
  if (s != 0 && record_at(s)) {
    // Each removal closes the gap, so payload word 1 names the next set; a
    // set that cannot be left keeps its entry and is tried again.
    for (std::int64_t i = record_length(s) - 3; i > 0; --i) {
      const std::int32_t set = list_entry(s, 1);
      if (set == 0) continue;
      const ElementPointer sp{e->model, set};
      int ignored = 0;
      C_meers_delmem(&sp, e, &ignored);
    }
    free_record(s);
    // The element no longer names the record it gave up, so an element that
    // survives a later refusal never points at a free record.
    if (hword(e->index, store::kHwSetList) == s) set_hword(e->index, store::kHwSetList, 0);
  }
  st = 0;
}
