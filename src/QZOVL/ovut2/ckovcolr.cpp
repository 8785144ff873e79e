// The colour mode an overlay starts with: the host's setting of FKOVY2
// word 690 as found at the first call; with the settings 10 to 12 the mode
// last chosen carries over from one overlay to the next.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API int C_ovut2_ckovcolr(void) {
  qz::ovl::StartColourMode& state = qz::ovl::start_colour_mode();
  const int word = FKOVY2.word(qz::ovy2::kColourMode);
  if (state.iret == -1) {
    state.iret = word;
    state.save_clmode = word;
  }
  if (state.save_clmode >= 10 && state.save_clmode <= 12) state.iret = word;
  if (state.iret >= 0 && state.iret <= 2) return state.iret;
  if (state.iret >= 10 && state.iret <= 12) return state.iret - 10;
  return 0;
}
