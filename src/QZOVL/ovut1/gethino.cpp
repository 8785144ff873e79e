// The members of the highlighted rows of the member list window.
//
// Workload: up to 200 rows.
#include <array>

#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_ovut1_gethino(int count, int* members) {
  std::array<int, 2 * list::kRows> positions{};
  DLM_pop_GetListHighlightPos2(list::kWindow, list::kList, positions.data());
  if (members == nullptr) return;
  for (int i = 0; i < count && i < list::kRows; ++i) {
    const int row = positions[static_cast<std::size_t>(2 * i)];
    members[i] = row >= 1 && row <= list::kRows ? list::row_member(row) : 0;
  }
}
