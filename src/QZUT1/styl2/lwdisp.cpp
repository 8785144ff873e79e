// Sets the line-width display mode (LWLS2 word 6).
#include "qzincl.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int C_styl2_lwdisp(int kind) {
  if (kind == 10 || kind == 20) LWLS2.word(6) = 0;
  if (kind == 11 || kind == 21) LWLS2.word(6) = 3;
  return 0;
}
