// Out-of-scale test of a dimension: its measured value (first special-data
// double) is stored negative.
#include "qzdm.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int C_utdim_ckoutscl(const ElementPointer* dim) {
  if (dim == nullptr) return 0;
  double value = 0.0;  // stays 0.0 for a dimension without special data
  C_meqry_getsdt(dim, 1, 0, &value);
  return value < 0.0 ? 1 : 0;
}
