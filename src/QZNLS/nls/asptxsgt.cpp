// The native form of a text subtype for the current language.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_asptxsgt(int subtype) {
  if (NLS_code_getlang() == qz::nls::kJapanese) {
    switch (subtype) {
      case 12: case 14: return 10;
      case 13: case 15: return 11;
      case 22: case 24: return 20;
      default: return subtype;
    }
  }
  switch (subtype) {
    case 10: case 12: return 14;
    case 11: case 13: return 15;
    case 20: case 22: return 24;
    default: return subtype;
  }
}
