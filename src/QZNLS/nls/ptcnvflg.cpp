// Writes the conversion language of a text element: the language part of a
// conversion flag (flag modulo 256, sign kept) goes into the line-end mark
// of the start, which text elements do not use for line ends.
#include "qznls.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int NLS_code_ptcnvflg(const ElementPointer* element, int flag) {
  if (element == nullptr || C_mgqry_getgt(element) != 1000) return -1;
  if (flag != 0) C_mgrpl_chghend1(element, flag % 256);
  return 0;
}
