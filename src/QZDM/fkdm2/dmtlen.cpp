// Half the displayed width of a text, as the display service measures it.
#include <cstdint>

#include "qzdm.h"
#include "qzincl.h"
#include "qzssr.h"

QZ_EXTERN_C QZ_API void C_fkdm2_dmtlen(const ElementPointer* text, double* half) {
  if (half == nullptr) return;
  std::int32_t info[4] = {};
  double extent[2] = {0.0, 0.0};
  if (text == nullptr || SSR_ssr_GetNoteInfo(text, info, extent) != 0) {
    *half = 0.0;
    return;
  }
  UTLTY.set_real(32, extent[0]);  // displayed width
  UTLTY.set_real(40, extent[1]);  // displayed height
  *half = UTLTY.real(32) / 2.0;
}
