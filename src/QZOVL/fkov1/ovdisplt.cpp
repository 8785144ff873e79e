// Redisplaying the member list window for the current content mode.
//
// Workload: the list emptied and filled once.
#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_fkov1_ovdisplt(void) {
  int none[2] = {0, 0};
  DLM_pop_DelListItem(list::kWindow, list::kList, 0, none);
  C_ovut1_ovlstdat(list::content_mode());
}
