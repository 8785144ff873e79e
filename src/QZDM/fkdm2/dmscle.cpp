// The scale of the active view's axis system.
#include "qzdm.h"

QZ_EXTERN_C QZ_API void C_fkdm2_dmscle(double* scale) {
  if (scale == nullptr) return;
  double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
  C_fkdm1_dmaxis(axis);
  *scale = axis[4];
}
