// The selected text subtype of stroke output.
#include "QZNLS/nls/font_state.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_qrcursgt(void) { return qz::nls::fonts::state().subtype; }
