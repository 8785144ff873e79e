// The plot command: the plot flag of menu 5 (line 1 value 1 on, else off)
// is given to a picked or keyed member, the active member on a confirm, or
// the picked rows of the member list. Nothing is redrawn.
//
// Workload: one member table change per member (up to 200 from the list).
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {
constexpr int kPlotMenu = 5;

int read_plot() {
  const int value = DLM_menu_query(1) == 1 ? 1 : 0;
  ovl::entry(0).plot = static_cast<decltype(ovl::entry(0).plot)>(value);
  return value;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovplot(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(1);
  DLM_menu_setid(kPlotMenu);
  int plot = read_plot();
  std::vector<int> members;
  for (;;) {
    DLM_msg_pcmsg(27);
    cmd::CommandFrame::set_several(1);
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
    if (*ev == cmd::kMenu) {
      int line = 0, value = 0;
      DLM_attn_mnuslt(&line, &value);
      if (line != 1) break;
      plot = read_plot();
      continue;
    }
    int single = 0;
    if (!cmd::switch_members(*ev, members, &single)) break;
    if (members.empty()) continue;
    if (single != 0) {
      const std::int32_t number = single;
      DLM_msg_pcmsgi(plot == 1 ? 28 : 29, 1, &number);
    }
    C_ovut1_utplot(static_cast<int>(members.size()), members.data(), plot);
    if (cmd::list_open()) {
      for (int n : members) C_ovut1_rplovlst(n, 8);
      cmd::clear_list_highlight();
    }
  }
}
