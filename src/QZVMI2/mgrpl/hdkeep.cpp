// The header-keep flag of the element transform (word 0 of the common block
// TRELEM): while it is non-zero a transform leaves hidden-line data in
// place. The host sets it around a series of transforms.
#include "qzincl.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_mgrpl_gthdkeep(void) { return TRELEM.word(0); }

QZ_EXTERN_C QZ_API int C_mgrpl_sthdkeep(int value) {
  TRELEM.word(0) = value;
  return value;
}
