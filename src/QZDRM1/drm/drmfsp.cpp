// Free-space check before filing: the store's free bytes against what the
// current model needs as a drawing file, with room to spare. Both are
// 64-bit: a large store or a large model must not wrap.
//
// Workload: one host request per filing.
#include <cstdint>

#include "QZDRM1/internal/store_place.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drm_drmfsp(int mode, int volume, const char* group, const char* user) {
  (void)group;
  qz::drm::StorePlace place;
  if (!qz::drm::store_place(volume, place)) return 60;
  if (mode == 1 && C_drm_volchk(volume) != 0) return 60;
  if (place.family == qz::drm::Family::counterpart) return 0;
  std::int64_t free_bytes = 0;
  const int r = place.family == qz::drm::Family::os_directory ? C_gfl_dspace(place.host, user, &free_bytes)
                                                               : C_dwg_dspace(place.host, place.path, &free_bytes);
  if (r != 0) return 60;
  int32_t total = 0, parameters = 0, reserved = 0;
  C_mltmi_dwsiz(0, MD.current(), &total, &parameters, &reserved);
  const std::int64_t need = 4 * (std::int64_t{MODEL.word(2)} - 1) + 4 * (std::int64_t{MODEL.word(4)} - 1) +
                            parameters + reserved + 24 + 12000 + 4000;
  return need > free_bytes ? 120 : 0;
}
