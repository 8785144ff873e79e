// Single or multiple picking in the member list window.
//
// Workload: three calls.
#include "QZOVL/internal/member_list.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_ovut1_setovlst(int several) {
  const int on = several != 0 ? 1 : 0;
  DLM_pop_SelListFlag(list::kWindow, list::kList, on != 0 ? 5 : 4);
  DLM_pop_SetEnabledFlag(list::kWindow, 2, on);
  DLM_pop_SetEnabledFlag(list::kWindow, 4, on);
}
