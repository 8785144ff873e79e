// The erase entry: the element leaves its sets, a derived offset curve goes
// through the offset-group erase, the erase proper runs, the element leaves
// the temporary list and the groups, and the model is marked changed.
//
// Workload: the most called service of the library; one call per element
// any function removes.
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
// Drops the element from the temporary list (mode 0) and every group (1).
void leave_lists(const ElementPointer* e) {
  const std::int32_t kept = GPCOM2.word(17);
  GPCOM2.word(17) = 0;
  C_group_aldeltmp(e);
  GPCOM2.word(17) = 1;
  C_group_aldeltmp(e);
  GPCOM2.word(17) = kept;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_mgers_erasee(const ElementPointer* e, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  C_mgers_erasxx(e, &st);
  if (st != 0) return;
  C_meoper_dcptbl(e, &st);
  if (st == 1) {
    C_meers_delosp(e, &st);
    if (st != 0) C_mgers_erasex(e, &st);
  } else {
    C_mgers_erasex(e, &st);
  }
  if (st != 0) return;
  leave_lists(e);
  C_mltmi_miattr(e->model, 8, 1);
}

namespace qz::vmi2 {
void leave_selection_lists(const ElementPointer* e) { leave_lists(e); }
}  // namespace qz::vmi2
