// The colour mode of the overlay menu (line 3 of menu 2): every loaded
// member gets its effective colour anew and the display is rebuilt.
//
// Workload: one pass over the members, one full redisplay.
#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzincl_ovly.h"
#include "qzmlsr.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_fkov1_ovmode(int value) {
  constexpr int kExposeAll = 12;
  if (value < 1 || value > 3) return;  // no colour mode: nothing to apply
  std::int32_t& mode = FKOVY2.word(qz::ovy2::kColourMode);
  if (mode == value - 1) return;
  mode = value - 1;
  const int last = ovl::last_used();
  for (int n = 1; n <= last; ++n) {
    if (ovl::load_state_of(n) == ovl::kLoaded && ovl::model_of(n) != 0) {
      C_ovut2_ovcolr(ovl::model_of(n), ovl::entry(n).colour);
    }
  }
  C_ovut2_ovdisp();
  int active = 0;
  C_ovut2_ovactmno(&active);
  SSR_mlsr_ModelExpose(active, kExposeAll);
  if (ovl::cmd::list_open()) C_fkov1_ovdisplt();
}
