// Writer of the dimension type and its two style flags.
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API void C_utdim_stdimtyp(int type) {
  const int t = (type >= 1 && type <= 6) ? type : 2;
  DMDTA.word(qz::dm::dta::kDimensionType) = t;
  DMDTA.word(qz::dm::dta::kTypeStyle) = (t == 1 || t == 6) ? 1 : 0;
  DMCM2.word(qz::dm::cm2::kType3Flag) = t == 3 ? 1 : 0;
}
