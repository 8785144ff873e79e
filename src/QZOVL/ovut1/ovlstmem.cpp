// The row table of the member list window: which member each row shows.
//
// Workload: one pass over the 200 member slots.
#include "QZOVL/internal/member_list.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_ovut1_ovlstmem(int mode, int* count) {
  for (int r = 1; r <= list::kRows; ++r) list::row_member(r) = 0;
  int rows = 0;
  for (int n = 1; n <= ovl::kMembers; ++n) {
    if (mode == 1 && !list::shown_member(n)) continue;
    list::row_member(++rows) = n;
  }
  if (count != nullptr) *count = rows;
}
