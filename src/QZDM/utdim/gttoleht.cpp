// Reader of the tolerance text height modes (index 0 fit classes, 1 deviations).
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API int C_utdim_gttoleht(int index) {
  if (index == 0) return DMDTA.word(qz::dm::dta::kFitTolHeight);
  if (index == 1) return DMDTA.word(qz::dm::dta::kDevTolHeight);
  return -1;
}
