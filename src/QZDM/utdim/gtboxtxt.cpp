// Reader of the boxed-text flag (DMDTA word 122).
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API int C_utdim_gtboxtxt(void) { return DMDTA.word(qz::dm::dta::kBoxedText); }
