// Class membership of a text subtype.
#include "qznls.h"

// Reduces the three subtype tests to 1 or 0; class 0 accepts a subtype that passes any of them,
// and an unknown class gives 0.
QZ_EXTERN_C QZ_API int NLS_code_aspcksgt(int text_class, int subtype) {
  switch (text_class) {
    case 10: return NLS_code_aspstxch(subtype) != 0 ? 1 : 0;
    case 11: return NLS_code_aspstxdm(subtype) != 0 ? 1 : 0;
    case 20: return NLS_code_aspstxiu(subtype) != 0 ? 1 : 0;
    case 0:
      return (NLS_code_aspstxch(subtype) != 0 || NLS_code_aspstxdm(subtype) != 0 || NLS_code_aspstxiu(subtype) != 0) ? 1 : 0;
    default: return 0;
  }
}
