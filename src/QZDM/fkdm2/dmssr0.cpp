// Draws one element, except in user-exit mode.
#include <cstdint>

#include "qzdm.h"
#include "qzincl.h"
#include "qzssr.h"

QZ_EXTERN_C QZ_API void C_fkdm2_dmssr0(const ElementPointer* element) {
  if (IUEQZ.word(0) != 0) return;
  std::int32_t work = 0;
  SSR_ssr_ssr(5, 0, element, &work);
}
