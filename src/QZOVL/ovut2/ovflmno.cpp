// Member query of the overlay tables: the models of the loaded members.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_ovut2_ovflmno(int* count, int* models) {
  int found = 0;
  const int last = ovl::last_used();
  for (int n = 1; n <= last; ++n) {
    if (ovl::load_state_of(n) != ovl::kLoaded) continue;
    if (models != nullptr) models[found] = ovl::model_of(n);
    ++found;
  }
  if (count != nullptr) *count = found;
}
