// First-byte test of double-byte characters in the current language; called
// per byte by every text scanner.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_sjischk(int byte) {
  const int b = byte & 0xFF;
  switch (NLS_code_getlang()) {
    case qz::nls::kJapanese: return ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 1 : 0;
    case qz::nls::kChinese: return (b >= 0x81 && b <= 0xFC) ? 1 : 0;
    case qz::nls::kKorean: return (b >= 0x81 && b <= 0xBF) ? 1 : 0;
    default: return b >= 0x80 ? 1 : 0;
  }
}
