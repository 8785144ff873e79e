// The view number byte (bits 8-15) of the model-header record's payload
// word 0, written directly after making the active model current. Overlay
// management calls it with the current view number when an overlay starts.
// The other bits of the word (the dimension byte, the precision halfword)
// are kept exactly.
#include "QZVMI2/internal/mdlh.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_mgrpl_setview(int view) {
  vmi2::make_active_current();
  vmi2::put_packed_byte(vmi2::kMhViewByte, view);
  return 0;
}
