// The exported form of the text clearance under its older name.
//
// Workload: as C_fkdm2_isoans.
#include "qzdm.h"

QZ_EXTERN_C QZ_API int C_utdim_witans(const ElementPointer* set, int* status) {
  C_fkdm2_isoans(set, status);
  return 0;
}
