// Address of the Big5-to-common code table (constant data).
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API const uint16_t* NLS_code_big5ccst(void) { return qz::nls::table(qz::nls::Table::kBig5Ccs); }
