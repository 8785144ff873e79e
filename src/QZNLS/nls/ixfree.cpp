// Freeing the buffers of an indexed font file set.
#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_strk_ixfree(NlsIxBlock* block) {
  if (!qz::nls::ix::valid(block)) return -1;
  qz::nls::ix::free_chain(block);
  return 0;
}
