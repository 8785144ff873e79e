// Writer of the tolerance text height modes: only the modes 1, 2 and 3 of
// index 0 (fit classes) and 1 (deviations) are taken.
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API void C_utdim_sttoleht(int index, int mode) {
  if (mode < 1 || mode > 3) return;
  if (index == 0) DMDTA.word(qz::dm::dta::kFitTolHeight) = mode;
  if (index == 1) DMDTA.word(qz::dm::dta::kDevTolHeight) = mode;
}
