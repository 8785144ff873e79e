// The group edit menu: one group command after the other on the dimensions
// of the temporary list, until the user ends the function or leaves the
// menus.
//
// Workload: one user action per pass; every pass without a pending item
// waits, so the loop never spins.
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "qzdlm.h"
#include "qzdm.h"

namespace {

using qz::dm::kGroupColumn;
using qz::dm::kGroupMenu;

void set_rare_items(int flag) {
  DLM_menu_enabled(flag, kGroupMenu, kGroupColumn, 9);
  DLM_menu_enabled(flag, kGroupMenu, kGroupColumn, 10);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmedit_g(int* event) {
  int scratch = 0;
  int& out = event != nullptr ? *event : scratch;
  for (;;) {
    DLM_msg_pcmsg(12);
    DLM_menu_setid(kGroupMenu);
    set_rare_items(0);
    int column = 0, item = DLM_menu_query(kGroupColumn);
    if (item > 0) {
      column = kGroupColumn;
      out = qz::dm::kMenuPending;
    } else {
      DLM_attn_attn(0, &out);
      DLM_msg_clrlin(3);
      if (out == qz::dm::kEnd) break;
      DLM_attn_mnuslt(&column, &item);
    }
    // Commands that end on a selection of another item hand it on.
    while (column == kGroupColumn) {
      const qz::dm::GroupCommand run = qz::dm::group_command(item);
      if (run == nullptr) {
        out = 0;
        break;
      }
      run(&out);
      if (out != qz::dm::kMenuPending) break;
      DLM_attn_mnuslt(&column, &item);
    }
    if (column == qz::dm::kOutside) {
      out = 0;
      break;
    }
    // The item is no longer chosen once its command is over, also when the
    // end key ended it: the edit of one dimension in the change command
    // shares this menu and would run a chosen item at once.
    DLM_menu_change(kGroupMenu, kGroupColumn, 0);
    if (out == qz::dm::kEnd) break;
  }
  DLM_msg_clrlin(10);
  set_rare_items(1);
  DLM_menu_setid(1);
  DLM_menu_change(1, 1, 11);
}
