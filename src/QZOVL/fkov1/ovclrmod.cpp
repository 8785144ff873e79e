// The colour on/off command: the switch of menu 6 (line 1 value 1 on, else
// off) is given to a picked or keyed member, the active member on a
// confirm, or the picked rows of the member list, which are drawn again.
//
// Workload: one member table change and one redraw per member (up to 200).
#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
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
  cmd::run_switch_command({kColourMenu, &read_off, {30, 31}, &C_ovut1_utclrmod, 64, true}, event);
}
