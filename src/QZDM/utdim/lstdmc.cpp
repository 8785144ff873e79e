// Length of a 16-byte blank-padded text field of the settings.
#include "qzdm.h"

QZ_EXTERN_C QZ_API int C_utdim_lstdmc(const char field[16]) {
  if (field == nullptr) return 0;
  for (int k = 16; k >= 1; --k) {
    if (field[k - 1] != ' ') return k;
  }
  return 0;
}
