// Normalisation of every element of the current model: unit direction
// vectors, full turns stored as exactly 2 pi, curve ranges inside their
// curves. Run over a whole model (thousands of elements) after a load.
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

void my_normalise(const ElementPointer* e) {
  switch (C_mgqry_getgt(e)) {
    case 3006:
      C_merpl_mdlnrm_vec3(e, 0);
      C_merpl_mdlnrm_vec3(e, 3);
      C_merpl_mdlnrm_vec3(e, 6);
      break;
    case 2002:
      if (C_mgqry_getsgt(e) > 4) break;
      [[fallthrough]];
    case 2000:
    case 2001:
    case 2003:
      C_merpl_mdlnrm_vec2(e, 2);
      break;
    case 2:
      C_merpl_mdlnrm_vec2(e, 0);
      break;
    case 3:
      C_merpl_mdlnrm_twopi(e, 3);
      C_merpl_mdlnrm_twopi(e, 4);
      break;
    case 15:
      C_merpl_bay_recover(e);
      break;
    default:
      break;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_mdlnrm(void) {
  const int m = MD.current();
  for (int h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{m, h};
    int status = 0;
    C_mgqry_ptrchk(&e, &status);
    if (status == 0) my_normalise(&e);
  }
}
