// The erase used by the offset-group erase: the element leaves its sets,
// the erase proper runs and the element leaves the temporary list and the
// groups; no offset-group path and no changed mark.
#include "qzvmi2.h"

namespace qz::vmi2 {
void leave_selection_lists(const ElementPointer* e);
}

QZ_EXTERN_C QZ_API void C_mgers_erasez(const ElementPointer* e, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  C_mgers_erasxx(e, &st);
  if (st != 0) return;
  C_mgers_erasex(e, &st);
  if (st != 0) return;
  qz::vmi2::leave_selection_lists(e);
}
