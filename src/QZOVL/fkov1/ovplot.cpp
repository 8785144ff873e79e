// The plot command: the plot flag of menu 5 (line 1 value 1 on, else off)
// is given to a picked or keyed member, the active member on a confirm, or
// the picked rows of the member list. Nothing is redrawn.
//
// Workload: one member table change per member (up to 200 from the list).
#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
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
  cmd::run_switch_command({kPlotMenu, &read_plot, {29, 28}, &C_ovut1_utplot, 8, false}, event);
}
