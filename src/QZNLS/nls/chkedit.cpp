// Whether a text element may be edited in the current language: only the
// single-byte texts and the native forms of the language.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"
#include "qzvmi1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int NLS_code_chkedit(const ElementPointer* element) {
  const int type = C_mgqry_getgt(element);
  if (type != 1000 && type != 1010) return 1;
  const int subtype = C_mgqry_getsgt(element);
  if (subtype <= 9) return 0;
  if (NLS_code_getlang() == qz::nls::kJapanese) {
    return (subtype == 10 || subtype == 11 || subtype == 20) ? 0 : 1;
  }
  return (subtype == 14 || subtype == 15 || subtype == 24) ? 0 : 1;
}
