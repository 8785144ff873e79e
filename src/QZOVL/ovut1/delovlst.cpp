// The row of a member that has left the member list window: removed in the
// list of shown members, refreshed in the list of all slots.
//
// Workload: the rows from the member's row down.
#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_ovut1_delovlst(int member) {
  if (list::content_mode() != 1) {
    C_ovut1_rplovlst(member, list::kColumns2To9);
    return;
  }
  const int row = list::row_of(member);
  if (row == 0) return;
  // A member the row table still lists keeps its row, so that window and
  // table never part.
  if (list::shown_member(member)) return;
  for (int r = row; r < list::kRows && list::row_member(r + 1) != 0; ++r) list::set_row_colour(r, list::row_member(r + 1));
  int cell[2] = {row, 1};
  DLM_pop_DelListItem(list::kWindow, list::kList, 1, cell);
  int count = 0;
  C_ovut1_ovlstmem(1, &count);
}
