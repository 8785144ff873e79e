// Construction entry of dimensions: the builder of the subtype, and after a
// new dimension the specific type code of the current dimension type.
//
// Workload: one call per dimension made, previewed or rebuilt.
#include "QZDM/internal/construct.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API void C_fkdm2_makdim(int mode, int gt, int subtype, double* def, ElementPointer* set, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  switch (subtype) {
    case 1: case 2: case 3: case 28: case 29: case 30:
      C_fkdm2_makdim1(mode, gt, subtype, def, set, &st);
      break;
    case 5: case 6: case 13: case 14: case 15: case 16: case 25: case 26:
      C_fkdm2_makdim2(mode, gt, subtype, def, set, &st);
      break;
    case 9: case 10: case 17: case 18:
      C_fkdm2_makdim4(mode, gt, subtype, def, set, &st);
      break;
    default:
      // 4, 7, 8, 11 and 27; every other subtype is refused there.
      C_fkdm2_makdim3(mode, gt, subtype, def, set, &st);
      break;
  }
  if (mode == 1 && st == 0 && set != nullptr) {
    C_utdim_st5dimgt(set, static_cast<short>(qz::dm::type_code_of_dimension_type(C_utdim_gtdimtyp())));
  }
}
