// The first doubles of an element's data.
#include "qzdm.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API void C_fkdm2_dmrtrv(const ElementPointer* element, int n, double* out) {
  if (element == nullptr || out == nullptr) return;
  C_mgqry_retrve(element, n, 0, out);
}
