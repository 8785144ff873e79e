// Selection of the text subtype and conversion code of stroke output.
#include "QZNLS/nls/font_state.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_strk_setcode(int subtype, int code) {
  switch (subtype) {
    case 10: case 11: case 20: case 14: case 15: case 24:
      NLS_strk_setdflt();
      return 0;
    default: break;
  }
  auto& s = qz::nls::fonts::state();
  if (code == 0) code = NLS_code_getlang();
  s.code = code;
  s.subtype = subtype;
  s.current = (code == 1 && s.context[1].state > 0) ? 1 : 0;
  return 0;
}
