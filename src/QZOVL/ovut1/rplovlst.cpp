// Refreshing cells of one member's row in the member list window.
//
// Workload: up to eight cells.
#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_ovut1_rplovlst(int member, int bits) {
  const int row = list::row_of(member);
  if (row == 0) return;
  for (int bit = 0; bit < 8; ++bit) {
    if ((bits & (1 << bit)) == 0) continue;
    const int column = list::column_of_bit(bit);
    // The name, state and colour cells are drawn in the row's colour.
    if (column == 2 || column == 3 || column == 7 || column == 8) list::set_row_colour(row, member);
    int cell[2] = {row, column};
    DLM_pop_AddListItem(list::kWindow, list::kList, 1, list::cell_text(member, column).c_str(), 3, cell);
  }
}
