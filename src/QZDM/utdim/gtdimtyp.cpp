// Reader of the dimension type (DMDTA word 121).
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API int C_utdim_gtdimtyp(void) { return DMDTA.word(qz::dm::dta::kDimensionType); }
