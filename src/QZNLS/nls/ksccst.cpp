// Address of the KS-to-common code table (constant data).
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API const uint16_t* NLS_code_ksccst(void) { return qz::nls::table(qz::nls::Table::kKsCcs); }
