// The 128 header bytes of a file set of an indexed font.
#include <cstring>

#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_strk_ixheader(const NlsIxBlock* block, const int* kind, const void* /*unused*/, void* out) {
  using namespace qz::nls::ix;
  if (!valid(block) || kind == nullptr || out == nullptr || (*kind != 0 && *kind != 1)) return -1;
  const unsigned char* h = block->header[*kind];
  if (h == nullptr) return -1;
  std::memcpy(out, h, kHeaderBytes);
  return kHeaderBytes;
}
