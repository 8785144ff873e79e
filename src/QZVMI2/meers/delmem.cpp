// Removes a member from a set and dissolves, from that set upward, every
// enclosing set the removal empties: an emptied set is erased, a named set
// left with only its name element is taken out of the sets that hold it and
// erased. The walk keeps its own stack on the heap, so nesting of any depth
// is dissolved and no set is left naming a freed slot.
//
// Workload: one call per set an erased element leaves; the stack holds one
// entry per enclosing level being dissolved.
#include <vector>

#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {

// One set being dissolved: the status that emptied it, its set list and how
// many entries of that list are still to be looked at.
struct Level {
  ElementPointer set;
  int status;
  std::int64_t list;
  std::int64_t steps_left;
};

Level level_of(const ElementPointer& s, int status) {
  const std::int64_t list = hword(s.index, store::kHwSetList);
  const std::int64_t steps = (list != 0 && record_at(list)) ? record_length(list) - 3 : 0;
  return {s, status, list, steps};
}

}  // namespace

QZ_EXTERN_C QZ_API void C_meers_delmem(const ElementPointer* set, const ElementPointer* member, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (set == nullptr || member == nullptr || member->model != set->model || C_parts_modelm(set) == 0) {
    st = 1;
    return;
  }
  st = 0;
  C_meers_delmex(set, member, &st);
  if (st != 2 && st != 3) return;
  std::vector<Level> stack{level_of(*set, st)};
  while (!stack.empty()) {
    Level& top = stack.back();
    if (top.steps_left > 0) {
      --top.steps_left;
      const std::int32_t parent = list_entry(top.list, 1);
      if (parent == 0) continue;
      const ElementPointer p{set->model, parent};
      const ElementPointer child = top.set;
      int inner = 0;
      C_meers_delmex(&p, &child, &inner);
      if (inner == 2 || inner == 3) stack.push_back(level_of(p, inner));
      continue;
    }
    const Level done = top;
    stack.pop_back();
    if (done.status == 3) {
      int x = 0, check = 0;
      C_meqry_setchk(1, &done.set, &x, &check);
      C_meqry_setchk(4, &done.set, &x, &check);
      C_merpl_setersb(0, &done.set);
      int ignored = 0;
      C_mgers_erasex(&done.set, &ignored);
    }
  }
}
