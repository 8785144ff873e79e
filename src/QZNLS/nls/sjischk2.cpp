// Second-byte test of double-byte characters; called per byte.
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_sjischk2(int byte) {
  const int b = byte & 0xFF;
  return ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) ? 1 : 0;
}
