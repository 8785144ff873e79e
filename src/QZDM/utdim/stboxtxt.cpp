// Writer of the boxed-text flag: 1 for an argument of 1, else 0.
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API void C_utdim_stboxtxt(int on) { DMDTA.word(qz::dm::dta::kBoxedText) = on == 1 ? 1 : 0; }
