// Font letter of the current language in a short blank-padded field.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_aspckfnt(int* length, char* field) {
  if (length == nullptr || field == nullptr || (*length != 1 && *length != 2)) return -1;
  for (int i = 0; i < *length; ++i) field[i] = ' ';
  switch (NLS_code_getlang()) {
    case qz::nls::kChinese: field[0] = 'C'; break;
    case qz::nls::kKorean: field[0] = 'H'; break;
    default: field[0] = 'K'; break;
  }
  *length = 1;
  return 0;
}
