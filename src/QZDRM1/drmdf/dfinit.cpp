// Start and stop of the conversion front end. When it cannot be started,
// the counterpart volumes leave the volume table, so that none is offered.
//
// Workload: once per run each; the volume walk is over a few dozen volumes.
#include <array>

#include "QZDRM1/internal/conversion.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdftr.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_drmdf_dfinit(void) {
  std::array<char, 64> kind{};
  int32_t value = 0;
  DFIF_dfif_kindofmodule(0, 0, kind.data(), &value);
  if (DFIF_dfif_dflodfre(1) == 0 && DFIF_dfif_spawn(qz::drmdf::saved_port()) == 0) return 0;
  // The walk starts again after each removal; a volume the table will not
  // remove is passed over, so the walk ends.
  std::array<bool, 256> kept{};  // by volume id (one byte)
  for (int v = IDM_idm_vvtbl_vvnext(0); v != 0;) {
    const bool passed_over = v < 0 || v > 255 || kept[static_cast<std::size_t>(v)];
    if (qz::drm::counterpart_kind(IDM_idm_vvtbl_vvtype(v, 0)) && !passed_over) {
      if (IDM_idm_vvtbl_vvdel(v) == 1) {
        v = IDM_idm_vvtbl_vvnext(0);
        continue;
      }
      kept[static_cast<std::size_t>(v)] = true;
    }
    v = IDM_idm_vvtbl_vvnext(v);
  }
  return 540;
}

QZ_EXTERN_C QZ_API int C_drmdf_dfterm(void) {
  const int t = DFIF_dfif_term(qz::drmdf::saved_host(), qz::drmdf::saved_port());
  const int f = DFIF_dfif_dflodfre(2);
  return t != 0 || f != 0 ? 60 : 0;
}
