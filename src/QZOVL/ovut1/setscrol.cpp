// Scrolling a member's row of the member list window into view, with or
// without highlighting it.
//
// Workload: up to six calls.
#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_ovut1_setscrol(int member, int highlight) {
  const int row = list::row_of(member);
  if (row == 0) return;
  int cell[2] = {row, 1};
  DLM_pop_SetListPosition(list::kWindow, list::kList, 1, "", cell);
  DLM_pop_SetListPosition(list::kWindow, list::kList, 2, "", cell);
  DLM_pop_SetListHighlight(list::kWindow, list::kList, 5, cell);
  if (highlight == 0) return;
  DLM_pop_SetListPosition(list::kWindow, list::kList, 1, "", cell);
  DLM_pop_SetListHighlight(list::kWindow, list::kList, 3, cell);
}
