// Multi-line segment access of the multi-line segment library stand-in.
#include "qzty2.h"

#include "qzvmi1.h"

extern "C" int C_bnd_getlsgmt(int mode, const ElementPointer* element, int segment, double* line) {
  if (mode != 0 || line == nullptr) return 1;
  int k = segment, status = 2;
  double point[2] = {0.0, 0.0};  // not read in mode 3
  C_meqry_mlmkln(3, element, point, &k, line, &status);
  return status == 1 ? 0 : 1;
}
