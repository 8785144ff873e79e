// A control block of an indexed font file set made in the caller's memory.
#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_strk_ixmake(NlsIxBlock* block, const int* number, const int* kind, const int* sets,
                                       const int* mode, const int* style, const char* directory) {
  return qz::nls::ix::make(block, number, kind, sets, mode, style, directory);
}
