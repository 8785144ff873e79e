// The axis record of the active view.
#include "qzdm.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmaxis(double* axis) {
  if (axis == nullptr) return;
  int axis_number = 0;  // dropped
  C_meqry_getax(&axis_number, axis);
}
