// The dimension menu loop: one command per item of menu 1 until the user
// ends the function.
//
// Workload: one pass per command; every pass that runs no command waits, so
// the loop never spins.
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/menu_items.h"
#include "QZDM/internal/waits.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut3.h"

namespace {

constexpr int kMenu = 1;      // the dimension menu of block 15
constexpr int kColumn = 1;
constexpr int kSymmetric = 10;
constexpr int kShow = 12;
constexpr int kNoShow = 13;
constexpr int kSettingsDialog = 14;

constexpr int kWindowFailed = 212;

// The item of the pending menu selection, when it was made in column 1 or 2
// of the menu; 0 otherwise.
int pending_selection() {
  int menu = 0, item = 0;
  DLM_attn_mnuslt(&menu, &item);
  return (menu == 1 || menu == 2) ? item : 0;
}

// Menu 1 with item 10 (symmetric) enabled only for dimension types 2 to 5.
void show_menu_for_type() {
  const int type = C_utdim_gtdimtyp();
  DLM_menu_setid(kMenu);
  if (type >= 2 && type <= 5) {
    DLM_menu_enabled(1, kMenu, kColumn, kSymmetric);
    return;
  }
  if (DLM_menu_query(kColumn) == kSymmetric) DLM_menu_change(kMenu, kColumn, 0);
  DLM_menu_enabled(0, kMenu, kColumn, kSymmetric);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dimiso(void) {
  int pending = 0;
  show_menu_for_type();
  for (;;) {
    DMDTA.word(qz::dm::dta::kRubberBandWait) = 0;
    DLM_msg_clrlin(10);
    if (pending == 0) {
      pending = pending_selection();
      if (pending == 0) pending = DLM_menu_query(kColumn);
    }
    // No selection, or an item whose command runs nothing: prompt and wait.
    while (qz::dm::menu_command(pending) == nullptr) {
      DLM_msg_pcmsg(12);
      int event = 0;
      DLM_attn_attn(0, &event);
      if (event == qz::dm::kEnd) return;
      pending = pending_selection();
    }
    const int item = pending;
    pending = 0;
    if (item != kSettingsDialog) DMDTA.word(qz::dm::dta::kMenuItem) = item;
    int event = 0;
    qz::dm::menu_command(item)(item, &event);

    switch (event) {
      case qz::dm::kConfirm:
        if (item == kShow || item == kNoShow) {
          DLM_menu_change(kMenu, kColumn, item == kShow ? kNoShow : kShow);
          pending = DLM_menu_query(kColumn);
        }
        break;
      case qz::dm::kMenuPending:
        pending = pending_selection();
        break;
      case qz::dm::kEnd:
        return;
      case kWindowFailed:
        C_errut_pop_errut();
        DLM_attn_attn(qz::dm::kFullMask, &event);
        return;
      default:
        break;
    }
    DLM_menu_setid(kMenu);
  }
}
