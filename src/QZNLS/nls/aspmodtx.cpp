// Changes a text or note (C_cptxt_modtxt) and, where its text changed,
// gives the text the conversion flag.
#include "qznls.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int NLS_code_aspmodtx(int mode, const ElementPointer* element, int* kind, const double* geometry,
                                         TextParameters* parameters, int length, char* text, int flag) {
  int status = 1;
  C_cptxt_modtxt(mode, element, kind, geometry, parameters, length, text, &status);
  if (status != 0) return status;
  if ((mode == 0 || mode == 3 || mode == 4) && length > 0 && NLS_code_mdcnvflg(element, flag) != 0) return -13;
  return 0;
}
