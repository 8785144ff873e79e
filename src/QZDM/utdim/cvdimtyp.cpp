// Conversion of the dimension type codes at drawing load and save. While a
// drawing is open every dimension set is of type 3015 or 3016 and its
// specific code (3015, 3016, 3019, 3020, 3021) lies in the side table; in
// the stored drawing the sets carry their specific codes.
//
// Workload: one walk of the active model's header array per load or save
// (models of up to some 100,000 elements); per slot a header read, per
// dimension set a few header writes.
#include <cstdint>

#include "common/storage.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

bool my_dimension(int type) {
  return type == 3015 || type == 3016 || type == 3019 || type == 3020 || type == 3021;
}

// The type a set carries while the drawing is open.
int my_working_type(int type) { return (type == 3016 || type == 3020) ? 3016 : 3015; }

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_cvdimtyp(int mode) {
  const std::int32_t active = MD.active(), current = MD.current();
  const int parts_state = C_parts_gtmodelm();
  C_parts_stmodelm(1);
  if (C_mltmi_micrnt(active) == 0) {
    // The header end is read once: the walk writes no new elements.
    const std::int32_t end = MODEL.word(4);
    for (std::int32_t h = 1; h < end; h += qz::store::kHeaderWords) {
      const ElementPointer e{active, h};
      if (C_mgqry_getdtptr(&e) == 0) continue;
      const int type = C_mgqry_getgt(&e);
      if (my_dimension(type)) {
        if (mode == 0) {
          C_utdim_ckrdiadt(&e);
          C_utdim_st5dimgt(&e, static_cast<short>(type));
          C_mgrpl_chggt(&e, my_working_type(type));
        } else if (const int code = C_utdim_gt5dimgt(&e); code != 0) {
          C_mgrpl_chggt(&e, code);
        }
      }
      if (mode == 0) C_mgrpl_setbrtb2(0, &e);
    }
  }
  C_parts_stmodelm(parts_state);
  C_mltmi_miactv(active);
  C_mltmi_micrnt(current);
}
