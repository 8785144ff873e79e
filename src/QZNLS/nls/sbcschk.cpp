// Single-byte character test of a set, with the half-width characters of
// the language; called per byte by name and text checks.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_sbcschk(int set, int byte) {
  const int b = byte & 0xFF;
  if (set == 1) {
    if (b <= 0x7F) return 1;
  } else if (set == 0) {
    if (b >= 0x20 && b <= 0x7E) return 1;
  } else {
    return 0;
  }
  const int language = NLS_code_getlang();
  if (language == qz::nls::kJapanese && b >= 0xA1 && b <= 0xDF) return 2;
  if (language == qz::nls::kKorean && b >= 0xC1 && b <= 0xFC) return 2;
  return 0;
}
