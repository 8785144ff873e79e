// Memory wrapper: an exhausted heap becomes a raised memory-full flag.
#include "qzcrt.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API void* C_subcore_malloc(size_t size) {
  void* block = qz_crt_malloc(size);
  if (block == nullptr) C_subcore_msgflg(4);
  return block;
}
