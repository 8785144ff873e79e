// Whether texts of a subtype go through the user conversion tables.
#include "QZNLS/nls/nls_internal.h"
#include "qzincl_nls.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_txcnvflg(int subtype) {
  if (subtype > 9 && NLS_code_getlang() == qz::nls::kChinese && NLSUCD.word(1) == 1) return 2;
  return 0;
}
