// Makes a text or note (C_cptxt_maktxt) and gives its text the conversion
// flag.
#include "qznls.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int NLS_code_aspmaktx(int mode, const int* kind, const double* geometry,
                                         TextParameters* parameters, int length, char* text, int flag,
                                         ElementPointer* made) {
  int status = 1;
  C_cptxt_maktxt(mode, kind, geometry, parameters, length, text, made, &status);
  if (status != 0) return status;
  if (length > 0 && NLS_code_mdcnvflg(made, flag) != 0) return -13;
  return 0;
}
