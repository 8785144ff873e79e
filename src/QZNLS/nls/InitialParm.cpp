// Refreshing the stroke parameters of the font contexts from the host.
#include "QZNLS/nls/font_state.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_ninit_InitialParm(void) {
  qz::nls::fonts::apply_parameters();
  return 0;
}
