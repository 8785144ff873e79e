// Conversion flag of a text element: its subtype and the language its text
// belongs to.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"
#include "qzvmi1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int NLS_code_gtcnvflg(const ElementPointer* element, int* flag) {
  if (flag == nullptr || C_mgqry_getgt(element) != 1000) return -1;
  const int subtype = C_mgqry_getsgt(element);
  int language = 0;
  if (subtype == 0 || subtype == 3 || subtype == 4 || subtype == 5) {
    language = NLS_code_getlang();
  } else if (qz::nls::is_common_subtype(subtype)) {
    language = C_mgqry_gethend1(element);
  }
  *flag = subtype * 256 + language;
  return 0;
}
