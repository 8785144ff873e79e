// Closing the member list window; from the overlay menu (form 0) the menu
// state it changed is put back.
//
// Workload: a few calls.
#include "QZOVL/internal/member_list.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzut3_mnbar.h"

namespace list = qz::ovl::list;

QZ_EXTERN_C QZ_API void C_fkov1_ovlstoff(int form) {
  DLM_pop_CloseWindow(list::kWindow);
  if (form != 0) return;
  FKOVY2.word(qz::ovy2::kListWindow) = 0;
  C_mnbar_chkovly();
  // Line 2 of menu 2 is enabled with menu 2 shown; the menu shown before
  // comes back.
  const int previous = DLM_menu_getid();
  DLM_menu_setid(2);
  DLM_menu_enabled(1, 2, 2, -2);
  DLM_menu_setid(previous);
}
