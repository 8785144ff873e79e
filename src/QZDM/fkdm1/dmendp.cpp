// End points of a dimension member.
#include "qzdm.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmendp(const ElementPointer* element, double* p1, double* p2) {
  double t1[2], t2[2];
  int status = 0;  // dropped: an element without ends leaves p1 and p2
  C_mgqry_endpts(element, p1, p2, t1, t2, &status);
}
