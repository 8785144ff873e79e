// Filling the member list window: every row's nine cells and colour, each
// column handed to the list in one call.
//
// Workload: up to 200 rows of nine cells; one block of nine columns of 200
// cells (about 0.9 MB) for the call.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzut1.h"

namespace list = qz::ovl::list;

namespace {

struct Free {
  void operator()(char* p) const { std::free(p); }
};

constexpr std::size_t kColumnBytes = list::kRows * list::kCellBytes;

}  // namespace

QZ_EXTERN_C QZ_API void C_ovut1_ovlstdat(int mode) {
  // C_subcore_malloc raises the memory-full flag when the block cannot be had;
  // the row table and the list then stay as they are, still agreeing.
  std::unique_ptr<char, Free> columns(static_cast<char*>(C_subcore_malloc(list::kColumns * kColumnBytes)));
  if (!columns) return;
  int count = 0;
  C_ovut1_ovlstmem(mode, &count);
  std::memset(columns.get(), 0, list::kColumns * kColumnBytes);
  for (int r = 1; r <= count; ++r) {
    const int member = list::row_member(r);
    for (int c = 1; c <= list::kColumns; ++c) {
      const std::string text = list::cell_text(member, c);
      char* cell = columns.get() + static_cast<std::size_t>(c - 1) * kColumnBytes +
                   static_cast<std::size_t>(r - 1) * list::kCellBytes;
      std::memcpy(cell, text.data(), std::min(text.size(), list::kCellBytes - 1));
    }
    list::set_row_colour(r, member);
  }
  for (int c = 1; c <= list::kColumns; ++c) {
    DLM_pop_AddListItem2(list::kWindow, list::kList, count,
                         columns.get() + static_cast<std::size_t>(c - 1) * kColumnBytes, c);
  }
}
