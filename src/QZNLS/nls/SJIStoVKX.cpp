// Shift-JIS to the kanji code VKX through JIS.
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_SJIStoVKX(int code) {
  if ((code & 0xFFFF) == 0x8140) return 0x4040;
  return NLS_code_JIStoVKX(NLS_code_SJIStoJIS(code));
}
