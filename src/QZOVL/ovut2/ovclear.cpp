// Clearing the overlay state when the overlay drawing is closed: every
// loaded member's model is closed, then the tables are initialised.
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_ovut2_ovclear(void) {
  C_mltmi_miactv(ovl::model_of(0));
  for (int n = 1; n <= ovl::kMembers; ++n) {
    // A member that is not loaded has no model to close (model word 0).
    const std::int32_t model = ovl::model_of(n);
    if (ovl::entry(n).status != ovl::kFree && model != 0) C_drm_flclose(model);
  }
  C_ovut2_ovinitia();
}
