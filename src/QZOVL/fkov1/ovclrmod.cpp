// The colour on/off command: the switch of menu 6 (line 1 value 1 on, else
// off) is given to a picked or keyed member, the active member on a
// confirm, or the picked rows of the member list, which are drawn again.
//
// Workload: one member table change and one redraw per member (up to 200).
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {
constexpr int kColourMenu = 6;

// 0 colour on, 1 off; kept in entry 0's colour field.
int read_off() {
  const int off = DLM_menu_query(1) == 1 ? 0 : 1;
  ovl::entry(0).colour = static_cast<decltype(ovl::entry(0).colour)>(off);
  return off;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovclrmod(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(1);
  DLM_menu_setid(kColourMenu);
  int off = read_off();
  std::vector<int> members;
  for (;;) {
    DLM_msg_pcmsg(27);
    cmd::CommandFrame::set_several(1);
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
    if (*ev == cmd::kMenu) {
      int line = 0, value = 0;
      DLM_attn_mnuslt(&line, &value);
      if (line != 1) break;
      off = read_off();
      continue;
    }
    int single = 0;
    if (!cmd::switch_members(*ev, members, &single)) break;
    if (members.empty()) continue;
    if (single != 0) {
      const std::int32_t number = single;
      DLM_msg_pcmsgi(off == 0 ? 30 : 31, 1, &number);
    }
    C_ovut1_utclrmod(static_cast<int>(members.size()), members.data(), off);
    cmd::redraw_coloured(members);
    if (cmd::list_open()) {
      for (int n : members) C_ovut1_rplovlst(n, 64);
      cmd::clear_list_highlight();
    }
  }
}
