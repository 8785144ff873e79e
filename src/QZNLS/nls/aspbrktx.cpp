// Breaks up a text or note (C_cptxt_brktxt) and reads the conversion flag
// of its text.
#include "qznls.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int NLS_code_aspbrktx(int mode, const ElementPointer* element, int* kind, double* geometry,
                                         TextParameters* parameters, int* length, char* text, int* flag) {
  int status = 1;
  C_cptxt_brktxt(mode, element, kind, geometry, parameters, length, text, &status);
  if (status != 0) return status;
  ElementPointer t{};
  int f = 0;
  if (flag == nullptr || NLS_code_bkcnvflg(element, &t, &f) != 0) return -13;
  *flag = f;
  return 0;
}
