// The wait of the overlay commands: the member list window's buttons and
// the overlay menu's list and colour-mode lines are handled here, so that
// every command sees only the events it takes.
//
// Workload: one wait per user action.
#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/member_list.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace cmd = qz::ovl::cmd;
namespace list = qz::ovl::list;

namespace {

constexpr int kPopupMask = 0x40;
constexpr int kColourPanel = 55;
constexpr int kListEvent = 10;  // pop-up event type of the list window's objects
constexpr int kOverlayMenu = 2;
constexpr int kOptionsMenu = 4;

// What the wait does after an event.
enum class Next { wait_again, end };

Next list_window_event(int item) {
  switch (item) {
    case 1: return FKOVY3.word(qz::ovy3::kMultiSelect) == 1 ? Next::wait_again : Next::end;
    case 2: return Next::end;
    case 3: C_fkov1_ovlstoff(0); return Next::wait_again;
    case 4: cmd::clear_list_highlight(); return Next::wait_again;
    case 5: {
      int changed = 0;
      C_fkov1_ovinit(&changed);
      return Next::wait_again;
    }
    case 7:
    case 8:
      FKOVY3.word(qz::ovy3::kListContent) = item - 7;
      C_fkov1_ovdisplt();
      return Next::wait_again;
    default: return Next::wait_again;
  }
}

Next popup_event() {
  int window = 0, item = 0, detail = 0;
  const int type = DLM_pop_QryEventType(&window, &item, &detail);
  if (window == kColourPanel) return Next::end;
  if (window == list::kWindow && type == kListEvent) return list_window_event(item);
  return Next::wait_again;
}

// A menu selection; *full := true when the list window could not be opened
// and the model-full wait has run (the wrapper then returns).
Next menu_event(int* event, bool* full) {
  int line = 0, value = 0;
  DLM_attn_mnuslt(&line, &value);
  const int previous = DLM_menu_getid();
  if (previous != kOverlayMenu) {
    if (previous == kOptionsMenu || line != -1) return Next::end;
    DLM_menu_setid(kOverlayMenu);
    DLM_attn_mnuslt(&line, &value);
  }
  auto back = [previous] {
    if (previous != kOverlayMenu) DLM_menu_setid(previous);
  };
  if (line == 3) {
    C_fkov1_ovmode(value);
  } else if (line == 2) {
    if (C_fkov1_ovlston(0) != 0) {
      cmd::wait_full(event);
      *full = true;
      return Next::end;
    }
  } else {
    back();
    return Next::end;
  }
  back();
  return Next::wait_again;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_ovut1_ovattn(int mask, int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  for (;;) {
    DLM_attn_attn(mask | kPopupMask, ev);
    Next next = Next::end;
    if (*ev == cmd::kPopup) {
      next = popup_event();
    } else if (*ev == cmd::kMenu) {
      bool full = false;
      next = menu_event(ev, &full);
      if (full) return;
    }
    if (next == Next::end) return;
  }
}
