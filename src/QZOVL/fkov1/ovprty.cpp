// The priority command: a picked, keyed or listed member is given a keyed
// priority 1 to 200; the active member's priority stays as it is.
//
// Workload: one member table change per keyed priority.
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {

constexpr int kMaskPriority = 0x20004;

void show_priority(int n) {
  const std::int32_t values[2] = {n, ovl::entry(n).priority};
  DLM_msg_pcmsgi(25, 2, values);
}

enum class Next { member, end };

// The priority prompt for member n until a priority was taken or the user
// went on.
Next ask_priority(int n, int* event) {
  bool scrolled = false;
  for (;;) {
    DLM_msg_pcmsg(24);
    show_priority(n);
    if (!scrolled) cmd::scroll_to(n);
    scrolled = true;
    C_ovut1_ovattn(kMaskPriority, event);
    DLM_msg_clrlin(2);
    if (*event == cmd::kKeyIn) {
      const int value = cmd::picked_member(cmd::kKeyIn);
      if (C_ovut1_utprty(n, value) == 3) {
        DLM_msg_pcmsg(26);
        continue;
      }
      show_priority(n);
      if (cmd::list_open()) C_ovut1_rplovlst(n, 16);
      return Next::member;
    }
    if (*event != cmd::kPopup) return Next::end;
    const int row = cmd::picked_member(cmd::kPopup);
    const int reason = C_ovut2_ovchkdrw(14, row);
    if (reason == 1 || reason == 2) {
      DLM_msg_pcmsg(18);
      return Next::member;
    }
    if (reason == 4) {
      DLM_msg_pcmsg(94);
      return Next::member;
    }
    if (reason != 0) return Next::member;
    n = row;
    scrolled = false;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovprty(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(0);
  for (;;) {
    DLM_msg_pcmsg(23);
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn, ev);
    if (*ev != cmd::kPick && *ev != cmd::kKeyIn && *ev != cmd::kPopup) break;
    const int n = cmd::picked_member(*ev);
    const int reason = cmd::check_member(15, n);
    if (reason == 4) DLM_msg_pcmsg(94);
    if (reason != 0) continue;
    if (ask_priority(n, ev) == Next::end) break;
  }
}
