// Range check of a status-set number.
#include "qzovl.h"

namespace {
constexpr int kStatusSets = 20;
}

QZ_EXTERN_C QZ_API int C_ovut2_chksetno(int set) { return (set >= 1 && set <= kStatusSets) ? 0 : 1; }
