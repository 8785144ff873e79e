// A member that has just become visible gets its row in the member list
// window; a member the row table lists already keeps its one row, refreshed.
//
// Workload: the rows from the member's row down.
#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_ovut1_addovlst(int member) {
  if (list::content_mode() != 1) {
    C_ovut1_rplovlst(member, list::kColumns2To8);
    return;
  }
  // A second row for a listed member would shift every row below it off
  // the row table, so that picks from the list named the wrong members.
  if (list::row_of(member) != 0) {
    C_ovut1_rplovlst(member, list::kColumns2To8);
    return;
  }
  int count = 0;
  C_ovut1_ovlstmem(1, &count);
  const int row = list::row_of(member);
  if (row == 0) return;
  // Row colours belong to row numbers: from the new row down every row
  // takes the colour of the member now shown in it.
  for (int r = row; r <= list::kRows && list::row_member(r) != 0; ++r) list::set_row_colour(r, list::row_member(r));
  int cell[2] = {row, 1};
  DLM_pop_AddListItem(list::kWindow, list::kList, 1, list::decimal(member).c_str(), 0, cell);
  C_ovut1_rplovlst(member, list::kColumns2To8);
}
