// Memory wrapper: an exhausted heap becomes a raised memory-full flag; the
// old block then stays valid and unchanged.
#include "qzcrt.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API void* C_subcore_realloc(void* block, size_t size) {
  void* grown = qz_crt_realloc(block, size);
  if (grown == nullptr) C_subcore_msgflg(4);
  return grown;
}
