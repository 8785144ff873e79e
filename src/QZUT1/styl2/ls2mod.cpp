// Sets the current line style (LWLS2 word 0; a user style is kept 100 lower).
#include "qzincl.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int C_styl2_ls2mod(int style) {
  LWLS2.word(0) = style >= 200 ? style - 100 : style;
  return 0;
}
